// Asked before a stage opens: play it on the stage's own grid (yes), or
// choose a grid size first (no).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class Board;
class DifficultyModeSelectPopUp;
class GameView;

class DifficultyChoicePopUp : public engine::Component {
 public:
  DifficultyModeSelectPopUp* sDifficultyModeSelectPopUp = nullptr;
  // The question, which names the grid it offers.
  engine::Text* sQuestion = nullptr;
  // The screen transition overlay that covers the way into the stage.
  engine::GameObject* sTransitionBackground = nullptr;
  Board* sBoard = nullptr;
  // Shown once the board is built.
  GameView* sGameView = nullptr;
  // The stage to open; stageNum counts from 1.
  int32_t column = 0;
  int32_t row = 0;
  std::string currentCategoryName;
  int32_t stageNum = 0;

  void SetInitValue(int32_t column, int32_t row, const std::string& currentcategoryName, int32_t stageNum);
  void OnEnable() override;
  // The normal board (game mode 0), built behind the transition overlay.
  void OnClickYesButton();
  // Hands the stage to the grid-size pop-up and opens it.
  void OnClickNoButton();
};
