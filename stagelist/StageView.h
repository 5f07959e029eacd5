// The stage list of one region: a scrolling grid of cells, one per stage,
// built from the region's progress record. The board updates the cells of
// the list it was started from after a clear; the game screen reads their
// states through the screen controller.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/device/DumpSection.h"
#include "navigation/ScreenNavigation.h"
#include "navigation/StageBoard.h"
#include "navigation/StageListCells.h"
#include "navigation/StageScreen.h"
#include "records/StageData.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class StageCell;

class StageView : public engine::Component, public engine::DumpSection, public StageListCells {
 public:
  // Height of one row of cells in the content panel, and the step from one
  // column to the next; two cells a row on a phone, as many as the list's
  // width holds (less a margin each side) in a wider window.
  static constexpr float kRowHeight = 270;
  static constexpr float kColumnStep = 340;
  static constexpr float kSideMargin = 20;
  static constexpr int kColumns = 2;

  // Wired by the scene.
  engine::Template sStageCell;
  engine::RectTransform* sContents = nullptr;
  engine::Text* sStageName = nullptr;
  engine::Text* sScoreText = nullptr;
  // The region's progress under its title: stages cleared, stars earned.
  // The counts and their icons, shown while the list has stages.
  engine::GameObject* objProgress = nullptr;
  engine::Text* sClearedText = nullptr;
  engine::Text* sStarsText = nullptr;
  StageBoard* sBoard = nullptr;
  StageScreen* sGameView = nullptr;
  engine::GameObject* sTransitionBackground = nullptr;
  engine::GameObject* sDifficultyModeSelectPopUp = nullptr;
  ScreenNavigation* sViewController = nullptr;
  // Shown over an empty album: how pictures join it.
  engine::GameObject* sEmptyAlbumHint = nullptr;
  // A short message over the list, and how long it stays.
  engine::GameObject* sNotice = nullptr;
  float sNoticeSeconds = 2.5f;

  // Builds one cell per stage of the region's record, replacing the cells
  // there were.
  void MakeStageCellList(const std::string& categoryname, int totalstagecount);
  // Cells by 0-based index; an index outside the list throws std::out_of_range.
  void SetStageCellState(int stageNum, int state) override;
  void SetStageCellFrame(int stageNum, int grade) override;
  int GetStageCellStage(int stageNum) const;
  void SetScore(int score);
  // Back to the map, with an interstitial when one is ready.
  void OnClickPrevButton();
  void ShowStageView();
  void UnShowStageView();
  // Tells the player a stage's photograph cannot be shown.
  void ShowPictureMissing();

  const std::string& CurrentCategoryName() const override { return _currentCategoryName; }
  // Also shows the name.
  void CurrentCategoryName(std::string value);
  int CurrentCategoryTotalStageCount() const override { return _currentCategoryTotalStageCount; }
  void CurrentCategoryTotalStageCount(int value) { _currentCategoryTotalStageCount = value; }
  const std::vector<StageCell*>& StageCells() const { return _stageCells; }
  int StageCellCount() const override { return static_cast<int>(_stageCells.size()); }
  StageCell& Cell(int stageNum) const;

  // The stage's photograph (a stored-record rule: StageData's).
  static std::string PictureName(const std::string& categoryname, int stageNumber) {
    return StageData::PictureName(categoryname, stageNumber);
  }
  // The photograph's small copy that the cell shows (StageData's rule too).
  static std::string CellPictureName(const std::string& categoryname, int stageNumber) {
    return StageData::CellPictureName(categoryname, stageNumber);
  }

  std::string DumpName() const override { return "stageList"; }
  void Dump(nlohmann::ordered_json& out) const override;

 protected:
  // A window resized across a column's width lays the cells out again.
  void Update() override;

 private:
  void DestroyCells();
  // The columns the list's width holds, never fewer than kColumns.
  int Columns() const;
  // Every cell in its place for the columns, and the content panel's height.
  void LayOutCells();
  // Writes the region's cleared stages and stars under its title.
  void ShowProgress();
  void PlaceCell(engine::GameObject& cell, int index) const;

  std::vector<StageCell*> _stageCells;
  std::string _currentCategoryName;
  int _currentCategoryTotalStageCount = 0;
  uint64_t _noticeCall = 0;
  int _columns = kColumns;
};
