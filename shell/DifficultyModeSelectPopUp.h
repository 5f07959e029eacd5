// The grid size for later play: 4 x 4 (game mode 1) or 5 x 5 (game mode 2).
// The board does not read the mode yet; it is stored for the day it does.
// Every button leaves through the game screen's back action.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "shell/BackKeyPopUp.h"

namespace engine {
class GameObject;
}

class Board;
class GameView;

class DifficultyModeSelectPopUp : public engine::Component, public BackKeyPopUp {
 public:
  engine::GameObject* sTransitionBackground = nullptr;
  Board* sBoard = nullptr;
  GameView* sGameView = nullptr;
  std::string currentCategoryName;
  // Counts from 1.
  int32_t stageNum = 0;

  void SetInitValue(const std::string& currentcategoryName, int32_t stageNum);
  void OnClick4X4Button();
  void OnClick5X5Button();
  // Both leave the mode as it is.
  void OnClickCancelButton();
  void OnClickOkButton();
  // The back key is its cancel.
  void OnBackKey() override { OnClickCancelButton(); }

 protected:
  void Start() override;

 private:
  void Leave();
};
