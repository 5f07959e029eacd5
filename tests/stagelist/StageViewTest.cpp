// The stage list of the real scene: cells built from the region's record
// with their photographs, markings and stars, and what a tap on each does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/SdkServices.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "puzzle/Board.h"
#include "records/RegionClearStageData.h"
#include "shell/ViewController.h"
#include "stagelist/CategoryCell.h"
#include "stagelist/StageCell.h"
#include "stagelist/StageView.h"
#include "tests/support/GameFixture.h"

namespace {

constexpr const char* kRegion = "NorthAmerica";
constexpr int kAdStage = 5;

class StageViewTest : public testing_support::GameFixture {
 protected:
  StageView& List() { return *GetScene().FindObjectOfType<StageView>(true); }
  void Open() {
    auto* controller = GetScene().FindObjectOfType<ViewController>();
    controller->ShowCategoryView(false);
    controller->ShowStageView(true);
    controller->MakeStageCellList(kRegion, RegionClearStageData::GetCategoryStageTotalCount(kRegion));
    Frames(1);
  }
  static bool Shown(engine::GameObject* object) { return object && object->ActiveSelf(); }
};

TEST_F(StageViewTest, PictureNamesLowerTheFolderAndPadTheNumber) {
  const struct {
    const char* region;
    int stage;
    const char* name;
  } cases[] = {{"SampleRegion", 12, "Pictures/sampleregion/SampleRegion_012"},
               {"SampleRegion", 7, "Pictures/sampleregion/SampleRegion_007"},
               {"SampleRegion", 100, "Pictures/sampleregion/SampleRegion_100"},
               {"SampleRegion", 1000, "Pictures/sampleregion/SampleRegion_1000"}};
  for (const auto& c : cases) EXPECT_EQ(StageView::PictureName(c.region, c.stage), c.name);
  // The cell's small copy lies beside it.
  EXPECT_EQ(StageView::CellPictureName("SampleRegion", 12), "Pictures/sampleregion/Cells/SampleRegion_012");
}

TEST_F(StageViewTest, CellsShowTheirRecordsStateAndStars) {
  using S = StageCellState;
  RegionClearStageData::SaveCategoryStageClearData(kRegion, 0, 0);
  RegionClearStageData::SetRegionStageOpen(kRegion, 2);
  RegionClearStageData::SaveCategoryStageClearData(kRegion, 1, 1);
  RegionClearStageData::SetRegionStageOpen(kRegion, 3);
  RegionClearStageData::SaveCategoryStageClearData(kRegion, 2, 7);
  RegionClearStageData::SetRegionStageOpen(kRegion, 4);
  RegionClearStageData::SetRegionStageOpen(kRegion, kAdStage);
  Open();
  Open();  // built twice: still one set of cells
  ASSERT_EQ(List().StageCells().size(), 12u);
  EXPECT_EQ(List().sContents->GetGameObject().ChildCount(), 12u);
  // A result of 7 (and one below 0) shows one star.
  List().SetStageCellFrame(3, -1);

  const struct {
    int stage;
    S state;
    int stars;
    bool normalMark, adMark, stamp;
  } cases[] = {
      {1, S::CLEAR, 3, false, false, true},           {2, S::CLEAR, 2, false, false, true},
      {3, S::CLEAR, 1, false, false, true},           {4, S::UNLOCK, 1, false, false, false},
      {kAdStage, S::ADUNLOCK, 0, false, true, false}, {6, S::LOCK, 0, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    StageCell& cell = List().Cell(c.stage - 1);
    EXPECT_EQ(cell.State(), static_cast<int>(c.state));
    EXPECT_EQ(cell.StarCount(), c.stars);
    EXPECT_EQ(Shown(cell.sNormalMarking), c.normalMark);
    EXPECT_EQ(Shown(cell.sAdMarking), c.adMark);
    EXPECT_EQ(Shown(cell.sStampImageObject), c.stamp);
    EXPECT_EQ(cell.GetGameObject().Name(), StageView::PictureName(kRegion, c.stage));
    EXPECT_EQ(cell.sPicture->Sprite(),
              GetEngine().GetResources().LoadSprite(StageView::CellPictureName(kRegion, c.stage)));
    ASSERT_NE(cell.sPicture->Sprite(), nullptr);
    EXPECT_TRUE(cell.sPicture->Sprite()->texture->Streamed()) << "kept by the renderer alone while the list is hidden";
  }
  EXPECT_EQ(List().Cell(0).sPicture->Look(), List().Cell(0).Materials[0]);
  EXPECT_EQ(List().Cell(3).sPicture->Look(), List().Cell(3).Materials[1]);
  // Hung from the top: one row of 270 for every two stages, and one more.
  EXPECT_EQ(List().sContents->AnchoredPosition(), engine::Vec2(0, -(12 / 2 * 270 + 270)));
}

// Progress a player can read: the number on every cell, and under the
// region's title the stages cleared and the stars earned, which follow a
// clear the board reports to the list.
TEST_F(StageViewTest, TheTitleCountsClearsAndStarsAndEveryCellShowsItsNumber) {
  RegionClearStageData::SaveCategoryStageClearData(kRegion, 0, 0);
  RegionClearStageData::SaveCategoryStageClearData(kRegion, 1, 1);
  RegionClearStageData::SaveCategoryStageClearData(kRegion, 2, 7);
  RegionClearStageData::SetRegionStageOpen(kRegion, 4);
  Open();
  ASSERT_NE(List().sClearedText, nullptr);
  ASSERT_NE(List().sStarsText, nullptr);
  EXPECT_EQ(List().sClearedText->Content(), "3 / 12");
  EXPECT_EQ(List().sStarsText->Content(), "6 / 36");
  for (StageCell* cell : List().StageCells()) {
    ASSERT_NE(cell->sStageNumber, nullptr);
    EXPECT_EQ(cell->sStageNumber->Content(), std::to_string(cell->StageNum()));
    EXPECT_TRUE(cell->sStageNumber->GetGameObject().ActiveInHierarchy()) << cell->StageNum();
  }

  // The board stores the clear, then tells the list.
  RegionClearStageData::SaveCategoryStageClearData(kRegion, 3, 0);
  List().SetStageCellFrame(3, 0);
  List().SetStageCellState(3, static_cast<int>(StageCellState::CLEAR));
  EXPECT_EQ(List().sClearedText->Content(), "4 / 12");
  EXPECT_EQ(List().sStarsText->Content(), "9 / 36");
}

TEST_F(StageViewTest, ALockedCellOnlyClicksAndAnAdCellOpensOnlyAfterTheWholeVideo) {
  RegionClearStageData::SetRegionStageOpen(kRegion, kAdStage);
  Open();
  size_t clips = PlayedClips().size();
  List().Cell(1).OnClickStageCell();
  Frames(2);
  EXPECT_EQ(PlayedClips().size(), clips + 1);
  EXPECT_EQ(PlayedClips().back(), "sounds/00_button_click");
  EXPECT_EQ(GetBoard().ColumnCount(), 0);

  engine::AdOverlay& overlay = GetEngine().Sdk().Overlay();
  List().Cell(kAdStage - 1).OnClickStageCell();
  ASSERT_TRUE(StepUntil(600, [&] { return overlay.IsOpen(); }));
  ASSERT_TRUE(StepUntil(1200, [&] { return overlay.CanClose(); }));
  ASSERT_TRUE(overlay.Remaining() > 0);
  overlay.Close();
  Frames(2);
  EXPECT_EQ(RegionClearStageData::GetRegionStageState(kRegion, kAdStage), static_cast<int>(StageCellState::ADUNLOCK));
  EXPECT_EQ(List().Cell(kAdStage - 1).State(), static_cast<int>(StageCellState::ADUNLOCK));
  EXPECT_EQ(GetBoard().ColumnCount(), 0);
}

}  // namespace

// The pictures of a region's list go when another region's list replaces
// it: a session that visits every region keeps one list of photographs.
TEST_F(StageViewTest, AReplacedListLetsGoOfItsPictures) {
  Open();
  std::vector<std::weak_ptr<engine::Texture>> first;
  for (StageCell* cell : List().StageCells()) first.push_back(cell->sPicture->Sprite()->texture);
  ASSERT_FALSE(first.empty());
  List().MakeStageCellList("France", RegionClearStageData::GetCategoryStageTotalCount("France"));
  Frames(1);
  for (const auto& texture : first) EXPECT_TRUE(texture.expired());
  EXPECT_FALSE(List().StageCells().front()->sPicture->Sprite()->texture->Name().empty());
}

// In the browser the photographs arrive after the title: a list opened
// before its cell's picture is there shows the stand-in, then the picture
// as soon as it has arrived, without the list being opened again.
TEST_F(StageViewTest, ACellWhosePictureArrivesLaterShowsItOnceItIsThere) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "globelle-stage-cell-later-test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string name = StageView::CellPictureName(kRegion, 1);
  auto& resources = engine::Engine::Current().GetResources();
  const std::filesystem::path arrived = *resources.PathOf(name);
  resources.AddFile(name, folder / "cell.jpg");
  Open();
  StageCell* cell = List().StageCells().front();
  EXPECT_EQ(cell->sPicture->Sprite(), nullptr);
  Frames(2);
  EXPECT_EQ(cell->sPicture->Sprite(), nullptr);

  std::filesystem::copy_file(arrived, folder / "cell.jpg");
  Frames(1);
  ASSERT_NE(cell->sPicture->Sprite(), nullptr);
  EXPECT_GT(cell->sPicture->Sprite()->texture->Width(), 0);
  resources.RemoveFile(name);
  std::filesystem::remove_all(folder);
}

// A category cell's count: the cleared stages in bold green once there are
// any, then "/" and the total in the text's own style.
TEST(CategoryCellTest, TheCountTextMarksClearedStages) {
  const struct {
    int cleared, total;
    const char* text;
  } cases[] = {{0, 30, "0/30"}, {-1, 30, "-1/30"}, {7, 30, "<color=#02ff2cff><b>7</b></color>/30"}};
  for (const auto& c : cases) EXPECT_EQ(CategoryCell::CountText(c.cleared, c.total), c.text);
}
