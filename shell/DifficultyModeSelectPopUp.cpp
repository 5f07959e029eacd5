#include "shell/DifficultyModeSelectPopUp.h"

#include "engine/core/GameObject.h"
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
  Leave();
}

void DifficultyModeSelectPopUp::OnClick5X5Button() {
  GetGameObject().SetActive(false);
  GameDefine::GAMEMODE(2);
  Leave();
}

void DifficultyModeSelectPopUp::OnClickCancelButton() {
  GetGameObject().SetActive(false);
  Leave();
}

void DifficultyModeSelectPopUp::OnClickOkButton() {
  GetGameObject().SetActive(false);
  Leave();
}

void DifficultyModeSelectPopUp::Leave() {
  if (sGameView) sGameView->OnClickPrevButton();
}
