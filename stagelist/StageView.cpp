#include "stagelist/StageView.h"

#include <algorithm>
#include <stdexcept>

#include "ads/GlobalAdManager.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "records/GameDefine.h"
#include "records/PhotoAlbum.h"
#include "records/PhotoCredits.h"
#include "records/RegionClearStageData.h"
#include "sound/SoundManager.h"
#include "stagelist/StageCell.h"
#include "text/GlobalTextScriptUI.h"
#include "text/LangManager.h"

void StageView::CurrentCategoryName(std::string value) {
  _currentCategoryName = std::move(value);
  if (!sStageName) return;
  // The region's title in the player's language, through the label's text
  // script so that a language change relabels it; its name where the
  // tables have no title.
  auto* label = sStageName->GetComponent<GlobalTextScriptUI>();
  int32_t title = LangManager::GetRegionTextID(_currentCategoryName);
  if (label) label->TextID = title;
  if (label && title >= 0)
    label->OnSetText();
  else
    sStageName->Content(_currentCategoryName);
}

void StageView::DestroyCells() {
  engine::Scene& scene = GetEngine().GetScene();
  // The list's pictures (the cells' small copies, or whole photographs
  // where a copy is missing) are freed with its cells rather than kept for
  // the rest of the session.
  for (StageCell* cell : _stageCells) {
    GetEngine().GetResources().Forget(CellPictureName(cell->CurrentCategoryName(), cell->StageNum()));
    GetEngine().GetResources().Forget(cell->GetGameObject().Name());
  }
  if (sContents) {
    engine::GameObject& contents = sContents->GetGameObject();
    for (size_t i = 0; i < contents.ChildCount(); ++i) scene.Destroy(contents.Child(i));
  }
  _stageCells.clear();
}

int StageView::Columns() const {
  const engine::GameObject* viewport = sContents ? sContents->GetGameObject().Parent() : nullptr;
  const auto* rect = viewport ? viewport->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return kColumns;
  const int fit = static_cast<int>((rect->LocalRect().width - 2 * kSideMargin) / kColumnStep);
  return std::max(kColumns, fit);
}

void StageView::PlaceCell(engine::GameObject& cell, int index) const {
  auto* rect = cell.GetComponent<engine::RectTransform>();
  if (!rect) return;
  // Centred columns, rows of kRowHeight from the top of the content panel.
  float column = static_cast<float>(index % _columns);
  float row = static_cast<float>(index / _columns);
  rect->AnchorMin({0.5f, 1});
  rect->AnchorMax({0.5f, 1});
  rect->Pivot({0.5f, 0.5f});
  rect->AnchoredPosition({(column - static_cast<float>(_columns - 1) / 2) * kColumnStep, -(row + 0.5f) * kRowHeight});
}

void StageView::LayOutCells() {
  _columns = Columns();
  for (size_t i = 0; i < _stageCells.size(); ++i) PlaceCell(_stageCells[i]->GetGameObject(), static_cast<int>(i));
  if (!sContents) return;
  // The content panel hangs from the top of the viewport by its bottom
  // edge, so this position puts its first row at the top: a row for every
  // full row of cells and one more (with two columns, m / 2 x 270 + 270).
  const int m = static_cast<int>(_stageCells.size());
  float height = static_cast<float>(m / _columns) * kRowHeight + kRowHeight;
  const float width = static_cast<float>(_columns) * kColumnStep + 2 * kSideMargin;
  sContents->SizeDelta({width, height});
  sContents->AnchoredPosition({0, -height});
}

void StageView::Update() {
  if (Columns() != _columns) LayOutCells();
}

void StageView::MakeStageCellList(const std::string& categoryname, int totalstagecount) {
  CurrentCategoryName(categoryname);
  _currentCategoryTotalStageCount = totalstagecount;
  DestroyCells();

  const bool album = PhotoAlbum::IsAlbum(categoryname);
  if (sEmptyAlbumHint) sEmptyAlbumHint->SetActive(album && PhotoAlbum::Photos().empty());
  // An album that never held a photo has no record yet: an empty list.
  if (album && PhotoAlbum::Photos().empty()) {
    if (sContents) sContents->SizeDelta({sContents->SizeDelta().x, kRowHeight});
    ShowProgress();
    return;
  }

  engine::Engine& engine = GetEngine();
  const PhotoCredits credits = PhotoCredits::Load(engine.GetResources());
  const bool korean = LangManager::GetGameNationCode() == eNATIONCODE::KO;
  engine::Scene& scene = engine.GetScene();
  const RegionSaveData& record = RegionClearStageData::GetRegionSaveData(categoryname);
  int n = 0;
  for (const RegionStagePlayData& stage : record.StagePlayDatas()) {
    ++n;
    engine::GameObject* object = sStageCell ? scene.Instantiate(sStageCell) : nullptr;
    StageCell* cell = object ? object->GetComponent<StageCell>() : nullptr;
    if (!cell) {
      if (object) scene.Destroy(object);
      engine::Log::Error("the stage cell template gives no StageCell; the stage list stays empty");
      return;
    }
    cell->StageNum(stage.StageNum());
    cell->Column(stage.Column());
    cell->ExceptBlockCount(stage.ExceptBlockCount());
    cell->Row(stage.Row());
    cell->Type(stage.Type());
    cell->board(sBoard);
    cell->stageView(this);
    cell->gameView(sGameView);
    cell->CurrentCategoryName(categoryname);
    cell->difficultyModeSelectPopUp(sDifficultyModeSelectPopUp);
    cell->transitionBackground(sTransitionBackground);
    if (sContents) object->SetParent(&sContents->GetGameObject(), false);

    std::string picture = PictureName(categoryname, n);
    object->Name(picture);
    // Thirty whole photographs would take the opening frame over 100 ms and
    // a hundred megabytes; the cells show their small copies. The list stays
    // built, hidden, while its stages are played: its pictures live in the
    // renderer alone, which lets them go while nothing shows them.
    engine::Resources& resources = engine.GetResources();
    std::string small = CellPictureName(categoryname, n);
    if (cell->sStageNumber) cell->sStageNumber->Content(std::to_string(stage.StageNum()));
    cell->InitStageCell(resources.Exists(small) ? small : picture);
    if (const PhotoCredit* credit = credits.Find(picture); credit && cell->sCredit)
      cell->sCredit->Content(PhotoCredits::Line(*credit, korean));
    object->GetTransform().LocalScale({1, 1, 1});
    if (cell->sRemoveButtonObject) cell->sRemoveButtonObject->SetActive(album);

    int state = RegionClearStageData::GetRegionStageState(categoryname, n);
    if (static_cast<StageCellState>(state) == StageCellState::CLEAR)
      cell->SetFrame(RegionClearStageData::GetCategoryStageCorrectData(categoryname, n));
    cell->SetState(state);
    _stageCells.push_back(cell);
  }

  LayOutCells();
  ShowProgress();
}

void StageView::ShowProgress() {
  const RegionSaveData* record = nullptr;
  try {
    record = &RegionClearStageData::GetRegionSaveData(_currentCategoryName);
  } catch (const RegionRecordError&) {
    // A list without a record shows no count rather than a wrong one.
  }
  int stages = record ? static_cast<int>(record->StagePlayDatas().size()) : 0;
  auto fraction = [](int part, int whole) { return std::to_string(part) + " / " + std::to_string(whole); };
  if (sClearedText) sClearedText->Content(record ? fraction(record->ClearedStageCount(), stages) : "");
  if (sStarsText) sStarsText->Content(record ? fraction(record->StarCount(), 3 * stages) : "");
  if (objProgress) objProgress->SetActive(stages > 0);
}

StageCell& StageView::Cell(int stageNum) const {
  if (stageNum < 0 || stageNum >= static_cast<int>(_stageCells.size()))
    throw std::out_of_range("the stage list of " + _currentCategoryName + " has no cell " + std::to_string(stageNum));
  return *_stageCells[static_cast<size_t>(stageNum)];
}

void StageView::SetStageCellState(int stageNum, int state) {
  Cell(stageNum).SetState(state);
  ShowProgress();
}

void StageView::SetStageCellFrame(int stageNum, int grade) { Cell(stageNum).SetFrame(grade); }

int StageView::GetStageCellStage(int stageNum) const { return Cell(stageNum).State(); }

void StageView::SetScore(int score) {
  if (sScoreText) sScoreText->Content(std::to_string(score));
}

void StageView::OnClickPrevButton() {
  if (SoundManager* sound = SoundManager::Manager.Get()) sound->ButtonClickSound();
  GetGameObject().SetActive(false);
  if (sViewController) sViewController->ShowCategoryView(true);
  if (GameDefine::IsAdsInterstitialShow()) GlobalAdManager::Manager->ShowInterstitial(false, nullptr);
}

void StageView::ShowStageView() { GetGameObject().SetActive(true); }

void StageView::UnShowStageView() { GetGameObject().SetActive(false); }

void StageView::ShowPictureMissing() {
  if (!sNotice) return;
  sNotice->SetActive(true);
  engine::RoutineScheduler& routines = GetEngine().Routines();
  if (_noticeCall) routines.CancelInvoke(_noticeCall);
  engine::GameObject* notice = sNotice;
  _noticeCall = Invoke(
      [this, notice] {
        _noticeCall = 0;
        notice->SetActive(false);
      },
      sNoticeSeconds);
}

void StageView::Dump(nlohmann::ordered_json& out) const {
  out["region"] = _currentCategoryName;
  out["stageCount"] = _currentCategoryTotalStageCount;
  out["notice"] = sNotice && sNotice->ActiveInHierarchy();
  out["cleared"] = sClearedText ? sClearedText->Content() : "";
  out["stars"] = sStarsText ? sStarsText->Content() : "";
  auto& cells = out["cells"];
  cells = nlohmann::ordered_json::array();
  static const char* kStates[] = {"LOCK", "UNLOCK", "ADUNLOCK", "CLEAR"};
  for (const StageCell* cell : _stageCells) {
    int state = cell->State();
    cells.push_back({{"stage", cell->StageNum()},
                     {"state", state >= 0 && state < 4 ? kStates[state] : "?"},
                     {"type", cell->Type() == StageType::AD ? "AD" : "NORMAL"},
                     {"stars", cell->StarCount()},
                     {"name", cell->GetGameObject().Name()}});
  }
}
