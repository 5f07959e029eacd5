// The game screen around a board in play: where next, replay, skip, back and
// home lead, when an interstitial comes, and the four items with their
// badges and rewarded refills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/Device.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/SdkServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "puzzle/Board.h"
#include "puzzle/ColorUseCount.h"
#include "puzzle/GameView.h"
#include "puzzle/GridUseCount.h"
#include "puzzle/HintUseCount.h"
#include "puzzle/UndoUseCount.h"
#include "records/GameDefine.h"
#include "records/RegionClearStageData.h"
#include "tests/support/GameFixture.h"
#include "text/LangManager.h"
#include "text/Toast.h"
#include "worldmap/MapRegion.h"

namespace {

constexpr const char* kRegion = "NorthAmerica";
constexpr int kStages = 12;

class GameViewTest : public testing_support::GameFixture {
 protected:
  GameView& View() { return *GetScene().FindObjectOfType<GameView>(true); }
  engine::AdOverlay& Overlay() { return GetEngine().Sdk().Overlay(); }
  bool Shown(const std::string& path) {
    engine::GameObject* object = Find(path);
    return object && object->ActiveInHierarchy();
  }
  // The board and its reference picture draw beneath every screen: they must
  // go with the game screen, or they show through the stage list. The clear
  // panel takes the picture's place.
  bool BoardShown() {
    bool board = GetBoard().GetGameObject().ActiveInHierarchy();
    bool picture = Shown("PictureBoard");
    EXPECT_EQ(board && !Shown("Canvas/GameView/ClearUI"), picture);
    return board || picture;
  }
  // What the ad panel shows ("Interstitial ad"), or "" when none is up.
  std::string Showing() {
    engine::GameObject* subtitle = Find("AdStandIn/AdFullScreen");
    if (!Overlay().IsOpen() || !subtitle) return "";
    engine::GameObject* text = GetScene().Find("AdSubtitle");
    return text ? text->GetComponent<engine::Text>()->Content() : "?";
  }
  void WatchToTheEnd() {
    ASSERT_TRUE(StepUntil(600, [&] { return Overlay().IsOpen(); }));
    Step(Overlay().Remaining() + 0.1);
    ASSERT_TRUE(Overlay().Close());
    Frames(3);
  }
  void CloseEarly() {
    ASSERT_TRUE(StepUntil(600, [&] { return Overlay().IsOpen(); }));
    ASSERT_TRUE(StepUntil(1200, [&] { return Overlay().CanClose(); }));
    ASSERT_TRUE(Overlay().Close());
    Frames(3);
  }
  void ClearAll() {
    for (int stage = 0; stage < kStages; ++stage) RegionClearStageData::SaveCategoryStageClearData(kRegion, stage, 0);
  }
};

TEST_F(GameViewTest, NextLeadsByTheRegionsTravelState) {
  using T = MapRegion::TravelState;
  const struct {
    const char* name;
    T state;
    bool allCleared;
    int stage;  // 1-based
    bool map, stageList, game, allClear;
    T after;
  } cases[] = {
      {"a journey with stages left", T::TRAVELING, false, 1, false, true, false, false, T::TRAVELING},
      {"a journey just completed", T::TRAVELING, true, 3, true, false, false, true, T::TRAVELCOMPLETE},
      {"a completed region, not its last stage", T::TRAVELCOMPLETE, true, 3, false, true, false, false,
       T::TRAVELCOMPLETE},
      {"a completed region, its last stage", T::TRAVELCOMPLETE, true, kStages, true, false, false, false,
       T::TRAVELCOMPLETE},
      {"a region never travelled", T::FIRSTTRAVEL, false, 1, false, false, true, false, T::FIRSTTRAVEL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.allCleared) ClearAll();
    RegionClearStageData::SetRegionStateAfterSave(kRegion, c.state);
    if (!c.allCleared) RegionClearStageData::SetRegionStageOpen(kRegion, c.stage);
    PlayStage(kRegion, c.stage);
    // The next button says where it leads before it is pressed.
    View().SetClearUI(true);
    Frames(1);
    ASSERT_NE(View().sNextCaption, nullptr);
    EXPECT_EQ(View().sNextCaption->Content(), c.map ? "World map" : "Stage list");
    View().PlayNextStage();
    Frames(2);
    EXPECT_EQ(Shown("Canvas/CategoryView"), c.map);
    EXPECT_EQ(Shown("Canvas/StageView"), c.stageList);
    EXPECT_EQ(Shown("Canvas/GameView"), c.game);
    EXPECT_EQ(BoardShown(), c.game);
    EXPECT_EQ(RegionClearStageData::GetRegionState(kRegion), c.after);
  }
}

TEST_F(GameViewTest, NextShowsAnInterstitialOnlyAfterThreeStagesAndReplayWheneverOneIsReady) {
  RegionClearStageData::SetRegionStateAfterSave(kRegion, MapRegion::TRAVELING);
  const struct {
    int played;
    bool shows;
  } cases[] = {{3, false}, {4, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.played);
    PlayStage(kRegion, 1);
    Step(2);  // an interstitial has loaded
    GameDefine::TOTALPLAYSTAGECOUNT(c.played);
    View().PlayNextStage();
    Frames(2);
    EXPECT_EQ(Overlay().IsOpen(), c.shows);
    if (Overlay().IsOpen()) CloseEarly();
  }
  GameDefine::TOTALPLAYSTAGECOUNT(0);
  PlayStage(kRegion, 1);
  Step(2);
  View().ReplayStage();
  Frames(2);
  EXPECT_TRUE(Overlay().IsOpen());
}

TEST_F(GameViewTest, SkippingByVideo) {
  // Watched to the end: the stage counts as cleared by video and the next one is built.
  PlayStage(kRegion, 1);
  View().OnClickAdSkipPlayButton();
  WatchToTheEnd();
  Step(1);
  EXPECT_EQ(RegionClearStageData::GetCategoryStageCorrectData(kRegion, 1), 5);
  EXPECT_EQ(GetBoard().CurrentStageNum(), 1);
  ASSERT_TRUE(Toast::Manager);
  EXPECT_EQ(Toast::Manager->Showing(), LangText::StageSkipped);  // the new board says why

  // Closed early: nothing changes.
  View().OnClickAdSkipPlayButton();
  CloseEarly();
  Step(1);
  EXPECT_EQ(RegionClearStageData::GetRegionStageState(kRegion, 2), static_cast<int>(StageCellState::UNLOCK));
  EXPECT_EQ(GetBoard().CurrentStageNum(), 1);

  // The region's last stage: back to the map, and the stage stays uncleared.
  RegionClearStageData::SetRegionStageOpen(kRegion, kStages);
  PlayStage(kRegion, kStages);
  View().OnClickAdSkipPlayButton();
  WatchToTheEnd();
  EXPECT_EQ(RegionClearStageData::GetRegionStageState(kRegion, kStages), static_cast<int>(StageCellState::UNLOCK));
  EXPECT_TRUE(Shown("Canvas/CategoryView"));
  EXPECT_FALSE(Shown("Canvas/GameView"));
}

// Skip is a way past a stage in play: once the stage is cleared no skip
// button shows, so a finished play cannot be cleared by video a second time.
TEST_F(GameViewTest, SkipShowsInTheTopRowDuringPlayAndNowhereOnceTheStageIsCleared) {
  auto skipsShown = [&] {
    std::vector<std::string> shown;
    for (engine::Button* button : View().GetGameObject().GetComponentsInChildren<engine::Button>())
      if (button->GetGameObject().Name() == "SkipButton") shown.push_back(button->GetGameObject().Parent()->Name());
    return shown;
  };
  PlayStage(kRegion, 1);
  Step(0.6);
  EXPECT_EQ(skipsShown(), std::vector<std::string>{"GameView"});

  GetBoard().StageClear();
  Step(1.0);
  ASSERT_TRUE(Shown("Canvas/GameView/ClearUI"));
  EXPECT_TRUE(skipsShown().empty());
  EXPECT_EQ(GameDefine::TOTALPLAYSTAGECOUNT(), 1);

  View().ReplayStage();
  Step(2.0);
  EXPECT_FALSE(Shown("Canvas/GameView/ClearUI"));
  EXPECT_EQ(skipsShown(), std::vector<std::string>{"GameView"});
}

TEST_F(GameViewTest, BackLeadsToTheStageListAndHomeToTheMap) {
  PlayStage(kRegion, 1);
  View().OnClickPrevButton();
  Frames(1);
  EXPECT_TRUE(Shown("Canvas/StageView"));
  EXPECT_FALSE(Shown("Canvas/GameView"));
  EXPECT_FALSE(BoardShown());
  EXPECT_FALSE(GetBoard().Enabled());

  PlayStage(kRegion, 1);
  View().OnClickHomeButton();
  Frames(1);
  EXPECT_TRUE(Shown("Canvas/CategoryView"));
  EXPECT_FALSE(Shown("Canvas/StageView"));
  EXPECT_FALSE(Shown("Canvas/GameView"));
  EXPECT_FALSE(BoardShown());
}

TEST_F(GameViewTest, UsedUpItemsShowTheVideoBadgeAndAWatchedVideoAddsThree) {
  PlayStage(kRegion, 1);
  Step(0.6);  // the item bar comes up
  for (UseCountControl* counter : std::initializer_list<UseCountControl*>{
           View().HintCounter(), View().GridCounter(), View().UndoCounter(), View().ColorCounter()}) {
    EXPECT_EQ(counter->sCountText->Content(), "3");
    EXPECT_EQ(counter->GetState(), 0);
  }

  HintUseCount& hint = *View().HintCounter();
  hint.ItemCount(1);
  View().OnClickHintButton();
  Step(1);
  EXPECT_EQ(GameDefine::HINTITEM(), 0);
  EXPECT_EQ(hint.GetState(), 1);
  EXPECT_TRUE(hint.sAd->ActiveSelf());
  EXPECT_FALSE(hint.sCount->ActiveSelf());
  int swapsBefore = GetBoard().SwapCount();

  View().OnClickHintButton();
  CloseEarly();
  EXPECT_EQ(GameDefine::HINTITEM(), 0);
  EXPECT_EQ(hint.GetState(), 1);

  View().OnClickHintButton();
  WatchToTheEnd();
  EXPECT_EQ(GameDefine::HINTITEM(), 3);
  EXPECT_EQ(hint.sCountText->Content(), "3");
  EXPECT_EQ(hint.GetState(), 0);
  EXPECT_EQ(GetBoard().SwapCount(), swapsBefore) << "the video gave no hint by itself";
}

TEST_F(GameViewTest, GridAndColourSpendOneABoardAndUndoNothingWithoutHistory) {
  PlayStage(kRegion, 1);
  View().OnClickGridButton();
  View().OnClickGridButton();
  EXPECT_EQ(GameDefine::GRIDITEM(), 2);
  View().OnClickColorButton();
  View().OnClickColorButton();
  EXPECT_EQ(GameDefine::COLORITEM(), 2);
  size_t clicks = PlayedClips().size();
  View().OnClickUndoButton();
  EXPECT_EQ(GameDefine::UNDOITEM(), 3);
  EXPECT_EQ(PlayedClips().size(), clicks);

  GetBoard().RePlay();
  Frames(1);
  View().OnClickGridButton();
  View().OnClickColorButton();
  EXPECT_EQ(GameDefine::GRIDITEM(), 1);
  EXPECT_EQ(GameDefine::COLORITEM(), 1);

  // With the grid shown and none left, the button still offers the video.
  GameDefine::GRIDITEM(0);
  View().OnClickGridButton();
  EXPECT_TRUE(StepUntil(600, [&] { return Overlay().IsOpen(); }));
}

TEST_F(GameViewTest, AHintWhileAnExchangeIsBeingFinishedSpendsNothing) {
  PlayStage(kRegion, 1);
  GetBoard().IsSwapBlock(true);
  View().OnClickHintButton();
  EXPECT_EQ(GameDefine::HINTITEM(), 3);
  EXPECT_FALSE(Overlay().IsOpen());
}

}  // namespace

namespace {

// An undo or a hint pressed while blocks slide: every block must still end
// exactly on its cell, and the stage keep the misses the player made.
class ItemsWhileSlidingTest : public GameViewTest {
 protected:
  static constexpr int kStage = 1;  // 3 x 3, dealt here without preset blocks
  void TapBlock(Block* block) {
    TapWorld(block->GetTransform().Position());
    Frames(2);
  }
  // The second tap of an exchange of these two; the exchange starts 0.3 s later.
  void Select(std::pair<Block*, Block*> pair) {
    ASSERT_NE(pair.first, nullptr);
    TapBlock(pair.first);
    TapBlock(pair.second);
  }
  // A block away from home and the one in its home: never a miss.
  std::pair<Block*, Block*> HomePair() {
    for (Block* a : Blocks())
      if (!a->IsPositionMatch()) return {a, GetBoard().BlockAt(a->InitColumn(), a->InitRow())};
    return {nullptr, nullptr};
  }
  void ExpectEveryBlockOnItsCell() {
    for (Block* block : Blocks()) {
      engine::Vec3 at = block->GetTransform().Position();
      engine::Vec3 cell = GetBoard().CellCentre(block->CurrentColumn(), block->CurrentRow());
      EXPECT_NEAR(at.x, cell.x, 1e-4) << block->GetGameObject().Name();
      EXPECT_NEAR(at.y, cell.y, 1e-4) << block->GetGameObject().Name();
      EXPECT_EQ(block->GetBlockState(), Block::STOP);
    }
  }
};

TEST_F(ItemsWhileSlidingTest, UndoAndHintWhileBlocksSlideLeaveEveryBlockOnItsCell) {
  enum class Before { Exchange, Miss, UndoSlide, HintSlide };
  enum class Item { Undo, Hint };
  const struct {
    const char* name;
    Before before;
    double after;  // seconds after the second tap, or into the slide
    Item item;
    int misses, undosSpent, hintsSpent;
  } cases[] = {
      // Pending, the exchange is dropped and the one before it is taken back.
      {"undo as the second block is tapped", Before::Exchange, 0, Item::Undo, 0, 1, 0},
      {"undo 0.1 s after the second tap", Before::Exchange, 0.1, Item::Undo, 0, 1, 0},
      // Sliding, the undo waits for the miss to be judged and then takes it back.
      {"undo 0.45 s after the second tap", Before::Exchange, 0.45, Item::Undo, 0, 1, 0},
      {"undo after a miss", Before::Miss, 0, Item::Undo, 0, 1, 0},
      {"undo during an undo's slide", Before::UndoSlide, 0.1, Item::Undo, 0, 2, 0},
      {"undo during a hint's slide", Before::HintSlide, 0.1, Item::Undo, 0, 1, 1},
      {"hint as the second block is tapped", Before::Exchange, 0, Item::Hint, 0, 0, 1},
      {"hint 0.1 s after the second tap", Before::Exchange, 0.1, Item::Hint, 0, 0, 1},
      // Sliding, the hint is refused and costs nothing.
      {"hint 0.45 s after the second tap", Before::Exchange, 0.45, Item::Hint, 1, 0, 0},
      {"hint after a miss", Before::Miss, 0, Item::Hint, 1, 0, 1},
      {"hint during an undo's slide", Before::UndoSlide, 0.1, Item::Hint, 0, 1, 0},
      {"hint during a hint's slide", Before::HintSlide, 0.1, Item::Hint, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    RegionClearStageData::GetCategoryStageTotalCount(kRegion);
    RegionClearStageData::GetRegionSaveData(kRegion).StagePlayDatas()[kStage - 1].ExceptBlockCount(0);
    PlayStage(kRegion, kStage);
    Step(0.6);
    Board& board = GetBoard();
    // One exchange that brings a block home, so that there is always one to take back.
    Select(HomePair());
    Step(0.8);
    ASSERT_EQ(board.CurrentCorrectCount(), 0);

    switch (c.before) {
      case Before::Exchange: Select(MissPair()); break;
      case Before::Miss:
        Select(MissPair());
        Step(0.8);
        ASSERT_EQ(board.CurrentCorrectCount(), 1);
        break;
      case Before::UndoSlide:
        Select(MissPair());
        Step(0.8);
        View().OnClickUndoButton();
        break;
      case Before::HintSlide: View().OnClickHintButton(); break;
    }
    Step(c.after);
    if (c.item == Item::Undo) {
      View().OnClickUndoButton();
    } else {
      View().OnClickHintButton();
    }
    Step(1.0);
    ExpectEveryBlockOnItsCell();
    EXPECT_EQ(board.CurrentCorrectCount(), c.misses);
    EXPECT_EQ(GameDefine::UNDOITEM(), 3 - c.undosSpent);
    EXPECT_EQ(GameDefine::HINTITEM(), 3 - c.hintsSpent);

    // The rest of the board without a miss: the stage keeps the misses made.
    for (int exchanges = 0; !board.IsAllMatch() && exchanges < 9; ++exchanges) {
      Select(HomePair());
      Step(0.8);
    }
    EXPECT_TRUE(board.IsAllMatch());
    Step(1.0);  // the clear presentation's pulse of the whole board
    ExpectEveryBlockOnItsCell();
    EXPECT_EQ(RegionClearStageData::GetCategoryStageCorrectData(kRegion, kStage), c.misses);
  }
}

// A platform whose clipboard refuses the text: the share must not claim it is copied.
class NoClipboard : public engine::Device {
 protected:
  bool Offer(const SharedText&) override { return false; }
};

class ShareWithoutClipboardTest : public testing_support::GameFixture {
 protected:
  void Configure(engine::EngineOptions& options) override { options.device = std::make_unique<NoClipboard>(); }
};

TEST_F(ShareWithoutClipboardTest, TheToastSaysTheAddressWasNotCopied) {
  GetScene().FindObjectOfType<GameView>(true)->OnClickShareButton();
  ASSERT_TRUE(Toast::Manager);
  EXPECT_EQ(Toast::Manager->Showing(), LangText::ShareFailed);
}

}  // namespace
