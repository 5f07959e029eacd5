#include "shell/ContinuePopUp.h"

#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tracked.h"
#include "engine/ui/Text.h"
#include "puzzle/Board.h"
#include "puzzle/GameView.h"
#include "records/RegionClearStageData.h"
#include "shell/OptionPopUp.h"
#include "shell/ViewController.h"
#include "text/LangManager.h"
#include "worldmap/CategoryView.h"

namespace {

// Whether the stored board is one the player could have been playing.
bool Playable(const StageInProgress& record) {
  if (RegionClearStageData::RegionTravelState(record.region) == TravelState::NOTTRAVEL) return false;
  try {
    const auto state =
        static_cast<StageCellState>(RegionClearStageData::GetCategoryStageState(record.region, record.stage + 1));
    return state == StageCellState::UNLOCK || state == StageCellState::CLEAR;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

void ContinuePopUp::OfferStoredBoard() {
  _record = StageInProgress::Load();
  if (!_record) return;
  if (!Playable(*_record)) {
    engine::Log::Error("the board in progress is stage " + std::to_string(_record->stage + 1) + " of " +
                       _record->region + ", which cannot be opened; dropped");
    StageInProgress::Forget();
    _record.reset();
    return;
  }
  ShowStage();
  GetGameObject().SetActive(true);
}

void ContinuePopUp::Start() {
  // Handlers stay on the list: each holds a checked handle.
  engine::ObjectRef<ContinuePopUp> self(this);
  LangManager::AddLangChangeEvent([self] {
    if (ContinuePopUp* popUp = self.Get()) popUp->ShowStage();
  });
}

void ContinuePopUp::ShowStage() {
  if (!sStageLabel || !_record) return;
  sStageLabel->Content(StageLine(_record->region, _record->stage + 1));
}

std::string ContinuePopUp::StageLine(const std::string& region, int32_t stage) {
  return LangManager::GetRegionTitle(region) + " · " +
         LangManager::FillIn(LangManager::GetString(LangText::StageNumber), std::to_string(stage));
}

void ContinuePopUp::OnClickYesButton() {
  OptionPopUp::ClickSound();
  GetGameObject().SetActive(false);
  if (!_record) return;
  const StageInProgress record = std::move(*_record);
  _record.reset();
  // Past the title, as its start button goes, and through the stage list, as
  // a tap on the stage's cell goes: back from the board leads where it would.
  if (sViewController) {
    if (sViewController->sCategoryView) sViewController->sCategoryView->OnClickTapToStartButton();
    sViewController->ShowCategoryView(false);
    sViewController->ShowStageView(true);
    sViewController->MakeStageCellList(record.region, RegionClearStageData::GetCategoryStageTotalCount(record.region));
  }
  if (!sBoard || !sBoard->ContinueBoard(record)) {
    engine::Log::Error("the board in progress (stage " + std::to_string(record.stage + 1) + " of " + record.region +
                       ") cannot be built again; dropped");
    StageInProgress::Forget();
    if (sViewController) sViewController->ShowPictureMissing();
    return;
  }
  // The list stays built beneath, for the way back, as the stage
  // transition leaves it.
  if (sViewController) sViewController->ShowStageView(false);
  if (sGameView) sGameView->ShowGameView();
}

void ContinuePopUp::OnClickNoButton() {
  OptionPopUp::ClickSound();
  StageInProgress::Forget();
  _record.reset();
  GetGameObject().SetActive(false);
}
