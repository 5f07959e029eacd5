#include "shell/DifficultyChoicePopUp.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "puzzle/Board.h"
#include "puzzle/GameView.h"
#include "records/GameDefine.h"
#include "shell/DifficultyModeSelectPopUp.h"
#include "text/LangManager.h"

void DifficultyChoicePopUp::SetInitValue(int32_t column, int32_t row, const std::string& currentcategoryName,
                                         int32_t stageNum) {
  this->column = column;
  this->row = row;
  currentCategoryName = currentcategoryName;
  this->stageNum = stageNum;
}

void DifficultyChoicePopUp::OnEnable() {
  // Filled in as it opens: the language cannot change while it is up.
  // Across, then down, as the grid-size choices read.
  if (sQuestion)
    sQuestion->Content(LangManager::FillIn(LangManager::GetString(LangText::OwnGridQuestion),
                                           std::to_string(row) + " \u00d7 " + std::to_string(column)));
}

void DifficultyChoicePopUp::OnClickYesButton() {
  GetGameObject().SetActive(false);
  GameDefine::GAMEMODE(0);
  // A photograph that cannot be shown leaves the player on the stage list,
  // which the board's log line and the list's notice explain.
  if (!sBoard || !sBoard->MakeBoard(column, row, currentCategoryName, stageNum - 1)) return;
  if (sTransitionBackground) sTransitionBackground->SetActive(true);
  if (sGameView) sGameView->ShowGameView();
}

void DifficultyChoicePopUp::OnClickNoButton() {
  GetGameObject().SetActive(false);
  if (!sDifficultyModeSelectPopUp) return;
  sDifficultyModeSelectPopUp->SetInitValue(currentCategoryName, stageNum);
  sDifficultyModeSelectPopUp->GetGameObject().SetActive(true);
}
