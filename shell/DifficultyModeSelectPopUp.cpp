/*
 * Every button hides the pop-up first; a size button then stores its game mode before PlayOrLeave
 * builds the board, while the others go straight to the game screen's back action. SetInitValue
 * has to run before a size button can open a stage, since stageNum starts at 0.
 */
#include "shell/DifficultyModeSelectPopUp.h"

#include "engine/core/GameObject.h"
#include "puzzle/Board.h"
#include "puzzle/GameView.h"
#include "records/GameDefine.h"

void DifficultyModeSelectPopUp::Start() { GameDefine::GAMEMODE(1); }

void DifficultyModeSelectPopUp::SetInitValue(const std::string& currentcategoryName, int32_t stageNum) {
  currentCategoryName = currentcategoryName;
  this->stageNum = stageNum;
}

void DifficultyModeSelectPopUp::OnClick4X4Button() {
  GetGameObject().SetActive(false);
  GameDefine::GAMEMODE(1);
  PlayOrLeave(4);
}

void DifficultyModeSelectPopUp::OnClick5X5Button() {
  GetGameObject().SetActive(false);
  GameDefine::GAMEMODE(2);
  PlayOrLeave(5);
}

void DifficultyModeSelectPopUp::OnClickCancelButton() {
  GetGameObject().SetActive(false);
  Leave();
}

void DifficultyModeSelectPopUp::OnClickOkButton() {
  GetGameObject().SetActive(false);
  Leave();
}

void DifficultyModeSelectPopUp::PlayOrLeave(int32_t side) {
  if (stageNum <= 0 || !sBoard) {
    Leave();
    return;
  }
  // The board counts stages from 0, so stage 4 is passed as 3. If it cannot be built, neither the
  // overlay nor the game screen is opened.
  if (!sBoard->MakeBoard(side, side, currentCategoryName, stageNum - 1)) return;
  if (sTransitionBackground) sTransitionBackground->SetActive(true);
  if (sGameView) sGameView->ShowGameView();
}

void DifficultyModeSelectPopUp::Leave() {
  if (sGameView) sGameView->OnClickPrevButton();
}
