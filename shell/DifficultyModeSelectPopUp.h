// The grid size: 4 x 4 (game mode 1) or 5 x 5 (game mode 2). Handed a
// stage by the difficulty question, a size button opens that stage on that
// grid; without one it only stores the mode. The other buttons, and the
// size buttons without a stage, leave through the game screen's back action.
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
  // Counts from 1; 0 when no stage was handed over.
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
  // Opens the stage handed over on a grid of side blocks a side, or leaves.
  void PlayOrLeave(int32_t side);
};
