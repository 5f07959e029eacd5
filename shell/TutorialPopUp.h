// Three pages of how to play, shown over the game screen on a first start.
// A touch anywhere turns the page; after the third the board takes input.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class Board;

class TutorialPopUp : public engine::Component {
 public:
  static constexpr int32_t kPageCount = 3;

  Board* sBoard = nullptr;
  // Exactly three pages, in page order.
  std::vector<engine::GameObject*> sTutorials;
  int32_t tutorialCount = 0;

  void OnPointerDownTutorial();
  void TutorialOff();

 protected:
  void OnEnable() override;

 private:
  void ShowPage(int32_t page);
};
