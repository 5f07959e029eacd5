// A player's road through the real scene, driven the way `--script` drives
// the program: every tap is a script line computed from a state dump, as a
// script writer would read the rectangles off a dump file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/ScriptDriver.h"
#include "app/StateDump.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/SdkServices.h"
#include "records/GameDefine.h"
#include "records/RegionClearStageData.h"
#include "tests/support/MapFixture.h"
#include "text/LangManager.h"
#include "text/Toast.h"
#include "worldmap/CategoryView.h"
#include "worldmap/MapRegion.h"

using nlohmann::ordered_json;

namespace {

constexpr const char* kRegion = "NorthAmerica";
// The region's first ad stage (1-based) in the shipped stage table.
constexpr int kAdStage = 5;

class GameFlowScriptTest : public testing_support::MapFixture {
 protected:
  ordered_json Dump() { return StateDump::Snapshot(GetEngine()); }

  void Run(const std::string& script) {
    ScriptDriver driver = ScriptDriver::FromText(script, "flow");
    ASSERT_TRUE(driver.Errors().empty()) << driver.Errors().front();
    while (driver.BeforeFrame(GetEngine())) GetEngine().Frame(kDt);
  }

  // A script line tapping the centre of a dumped rectangle (both are in the reference space).
  static std::string TapLine(const ordered_json& rect) {
    std::ostringstream line;
    line << "tap " << rect[0].get<float>() + rect[2].get<float>() / 2 << " "
         << rect[1].get<float>() + rect[3].get<float>() / 2 << "\n";
    return line.str();
  }

  // The rectangle of the active UI object whose path ends so; fails the test when none shows.
  ordered_json UiRect(const std::string& pathEnd) {
    ordered_json dump = Dump();
    for (const auto& item : dump["ui"]) {
      const std::string path = item["path"];
      if (path.size() >= pathEnd.size() && path.compare(path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0)
        return item["rect"];
    }
    ADD_FAILURE() << "nothing on screen ends in " << pathEnd;
    return ordered_json::array({0, 0, 0, 0});
  }

  void TapUi(const std::string& pathEnd, double waitAfter = 0.8) {
    Run(TapLine(UiRect(pathEnd)) + "wait " + std::to_string(waitAfter) + "\n");
  }

  // The stage list's cell of a 1-based stage, as the dump shows it.
  ordered_json Cell(int stage) { return Dump()["sections"]["stageList"]["cells"][static_cast<size_t>(stage - 1)]; }
  ordered_json Views() { return Dump()["sections"]["views"]; }
  ordered_json BoardSection() { return Dump()["sections"]["board"]; }

  std::string CellPath(int stage) {
    char number[8];
    std::snprintf(number, sizeof number, "%03d", stage);
    return std::string("Pictures/northamerica/") + kRegion + "_" + number;
  }

  void EnterRegion() { MapFixture::EnterRegion(kRegion); }

  // Opens a stage from the list; the first entry turns the tutorial's pages away.
  void OpenStage(int stage) {
    TapUi(CellPath(stage), 1.0);
    while (Views()["tutorialPopUp"].get<bool>()) Run("tap 360 640\nwait 0.3\n");
  }

  // Swaps each block out of place with the one on its home cell: no misses.
  void SolveBoard() {
    for (int guard = 0; guard < 200; ++guard) {
      ordered_json cells = BoardSection()["cells"];
      const ordered_json* away = nullptr;
      for (const auto& cell : cells)
        if (cell["home"] != cell["current"]) {
          away = &cell;
          break;
        }
      if (!away) break;
      for (const auto& cell : cells)
        if (cell["current"] == (*away)["home"]) {
          Run(TapLine((*away)["rect"]) + "frames 2\n" + TapLine(cell["rect"]) + "wait 0.9\n");
          break;
        }
    }
    Run("wait 2.5\n");  // the clear presentation
  }

  void ExpectScreens(bool map, bool stageList, bool game) {
    ordered_json views = Views();
    EXPECT_EQ(views["map"], map);
    EXPECT_EQ(views["stageList"], stageList);
    EXPECT_EQ(views["game"], game);
  }

  // The passport opens over the map now, its stamp drops, and it closes.
  void ExpectPassportSequence(size_t stampsBefore) {
    EXPECT_TRUE(View().objAllClear->ActiveSelf()) << "the passport opens over the map";
    Run("wait 2.2\n");
    EXPECT_TRUE(View().objpassPortStamp->ActiveSelf());
    EXPECT_EQ(PlayCount("sounds/09_passport_stamp"), stampsBefore + 1);
    Run("wait 2\n");
    EXPECT_FALSE(View().objAllClear->ActiveSelf());
  }

  // The text id of the message the toast shows, -1 when none; and its words as drawn.
  int Said() { return Dump()["sections"]["toast"]["text"].get<int>(); }
  std::string SaidWords() {
    ordered_json dump = Dump();
    for (const auto& item : dump["ui"])
      if (item["name"] == "ToastMessage") return item["text"];
    return "";
  }
  ordered_json Items() { return Dump()["sections"]["gameScreen"]["items"]; }

  void WatchAdToTheEnd() {
    engine::AdOverlay& overlay = GetEngine().Sdk().Overlay();
    ASSERT_TRUE(StepUntil(600, [&] { return overlay.IsOpen(); }));
    Step(overlay.Remaining() + 0.1);
    TapUi("AdClose", 1.0);
  }
};

TEST_F(GameFlowScriptTest, FirstStageSolvedByTapsEarnsThreeStarsAndOpensTheNext) {
  EnterRegion();
  ExpectScreens(false, true, false);
  EXPECT_EQ(Cell(1)["state"], "UNLOCK");
  EXPECT_EQ(Cell(2)["state"], "LOCK");

  OpenStage(1);
  ExpectScreens(false, false, true);
  int scoreBefore = GameDefine::TotalScore;
  int homeAtStart = 0;
  ordered_json start = BoardSection()["cells"];
  for (const auto& cell : start) homeAtStart += cell["home"] == cell["current"];
  int blocks = static_cast<int>(start.size());

  SolveBoard();
  EXPECT_EQ(BoardSection()["missCount"], 0);
  EXPECT_EQ(GameDefine::TotalScore, scoreBefore + 10 * (blocks - homeAtStart));
  UiRect("GameView/ClearUI/NextButton");  // the clear panel shows
  // naming what the photograph shows and who made it
  EXPECT_NE(
      Dump()["ui"].dump().find("Photo: Statue of Liberty, New York · (WT-shared) Ypsilonatshared · Public domain"),
      std::string::npos);

  TapUi("GameView/ClearUI/NextButton");
  ExpectScreens(false, true, false);
  EXPECT_EQ(Cell(1)["state"], "CLEAR");
  EXPECT_EQ(Cell(1)["stars"], 3);
  EXPECT_EQ(Cell(2)["state"], "UNLOCK");
  EXPECT_EQ(Cell(3)["state"], "LOCK");
  // The cleared cell names the photograph's maker too.
  EXPECT_NE(UiRect(CellPath(1) + "/Credit/CreditText")[2], 0);
}

TEST_F(GameFlowScriptTest, TheStageBeforeAnAdStageOpensBothAndAVideoOpensTheAdStage) {
  RegionClearStageData::SetRegionStageOpen(kRegion, kAdStage - 1);
  EnterRegion();
  OpenStage(kAdStage - 1);
  SolveBoard();
  TapUi("GameView/ClearUI/NextButton");
  EXPECT_EQ(Cell(kAdStage)["state"], "ADUNLOCK");
  EXPECT_EQ(Cell(kAdStage + 1)["state"], "UNLOCK");

  TapUi(CellPath(kAdStage), 0.2);
  WatchAdToTheEnd();
  ExpectScreens(false, false, true);
  EXPECT_EQ(BoardSection()["stage"], kAdStage - 1);
  EXPECT_EQ(RegionClearStageData::GetRegionStageState(kRegion, kAdStage), 1);  // UNLOCK, stored
}

TEST_F(GameFlowScriptTest, UsedUpHintsRefillByAVideoAndReplayBuildsTheStageAgain) {
  GameDefine::HINTITEM(0);
  EnterRegion();
  OpenStage(1);
  Run("wait 0.6\n");                                                                     // the item bar comes up
  EXPECT_EQ(Dump()["ui"].dump().find("HintButton/Count/CountText"), std::string::npos);  // the video badge instead

  TapUi("BottomUI/HintButton", 0.2);
  WatchAdToTheEnd();
  EXPECT_EQ(GameDefine::HINTITEM(), 3);
  EXPECT_EQ(BoardSection()["missCount"], 0);  // the video gave no hint by itself

  SolveBoard();
  TapUi("GameView/ClearUI/ReplayButton", 1.5);
  ExpectScreens(false, false, true);
  EXPECT_EQ(BoardSection()["swapCount"], 0);
  EXPECT_TRUE(BoardSection()["enabled"].get<bool>());
  EXPECT_EQ(Dump()["ui"].dump().find("ClearUI/NextButton"), std::string::npos);
}

TEST_F(GameFlowScriptTest, TheBackKeyStepsBackOnEveryScreen) {
  Run("key back\nframes 2\n");
  EXPECT_TRUE(Views()["exitPopUp"].get<bool>());
  Run("key back\nframes 2\n");
  EXPECT_FALSE(Views()["exitPopUp"].get<bool>());

  EnterRegion();
  TapUi(CellPath(1), 1.0);
  ASSERT_TRUE(Views()["tutorialPopUp"].get<bool>());
  Run("key back\nframes 2\n");
  EXPECT_FALSE(Views()["tutorialPopUp"].get<bool>());
  ExpectScreens(false, false, true);

  TapUi("GameView/PrevButton");
  ExpectScreens(false, true, false);
  Run("key back\nframes 2\n");
  ExpectScreens(true, false, false);
}

}  // namespace

TEST_F(GameFlowScriptTest, ClearingTheJourneysLastStageStampsThePassportAndCompletesTheRegion) {
  // Every stage but the last cleared before.
  int total = RegionClearStageData::GetCategoryStageTotalCount(kRegion);
  for (int stage = 0; stage < total - 1; ++stage) RegionClearStageData::SaveCategoryStageClearData(kRegion, stage, 0);
  RegionClearStageData::SetRegionStageOpen(kRegion, total);
  EnterRegion();
  ASSERT_EQ(Marker(kRegion).CurrentState(), MapRegion::TRAVELING);
  PlayStage(kRegion, total);  // the last cell lies below the list's fold
  SolveBoard();
  size_t stamps = PlayCount("sounds/09_passport_stamp");
  TapUi("GameView/ClearUI/NextButton", 0.2);
  ExpectScreens(true, false, false);
  ExpectPassportSequence(stamps);
  EXPECT_EQ(Marker(kRegion).CurrentState(), MapRegion::TRAVELCOMPLETE);
  EXPECT_EQ(StoredState(kRegion), MapRegion::TRAVELCOMPLETE);
  EXPECT_EQ(Dump()["sections"]["map"]["regions"][kRegion], MapRegion::TRAVELCOMPLETE);
}

TEST_F(GameFlowScriptTest, AfterTheJourneysLastStageThePassportWaitsForTheInterstitialToClose) {
  int total = RegionClearStageData::GetCategoryStageTotalCount(kRegion);
  for (int stage = 0; stage < total - 1; ++stage) RegionClearStageData::SaveCategoryStageClearData(kRegion, stage, 0);
  RegionClearStageData::SetRegionStageOpen(kRegion, total);
  GameDefine::TOTALPLAYSTAGECOUNT(10);  // a player well into the game: next shows an interstitial
  EnterRegion();
  PlayStage(kRegion, total);
  SolveBoard();
  size_t stamps = PlayCount("sounds/09_passport_stamp");
  TapUi("GameView/ClearUI/NextButton", 0.2);
  engine::AdOverlay& overlay = GetEngine().Sdk().Overlay();
  ASSERT_TRUE(overlay.IsOpen());
  // Under the ad, until it may be closed, the passport does not start.
  Step(overlay.Remaining() + 0.1);
  EXPECT_FALSE(View().objAllClear->ActiveSelf());
  EXPECT_EQ(PlayCount("sounds/09_passport_stamp"), stamps);
  TapUi("AdClose", 0.2);
  ASSERT_FALSE(overlay.IsOpen());
  ExpectPassportSequence(stamps);
}

TEST_F(GameFlowScriptTest, ShareOnTheClearPanelSaysOnScreenThatTheAddressIsCopied) {
  EnterRegion();
  OpenStage(1);
  SolveBoard();
  EXPECT_EQ(Said(), -1);
  TapUi("GameView/ClearUI/ShareButton", 0.2);
  EXPECT_EQ(Dump()["device"]["shared"].size(), 1u);
  EXPECT_EQ(Said(), LangText::ShareCopied);
  EXPECT_EQ(SaidWords(), "Copied \u2014 paste it anywhere");
  Run("wait " + std::to_string(Toast::kSeconds) + "\n");
  EXPECT_EQ(Said(), -1);
  EXPECT_EQ(SaidWords(), "");
}

TEST_F(GameFlowScriptTest, GridAndColourShowTheyServeThisBoardAndASecondPressSaysSo) {
  struct Case {
    const char* button;
    const char* item;
  };
  for (const Case& c : {Case{"BottomUI/GridButton", "grid"}, Case{"GameView/ColorButton", "colour"}}) {
    SCOPED_TRACE(c.item);
    TearDown();
    SetUp();
    EnterRegion();
    OpenStage(1);
    Run("wait 0.6\n");  // the item bar comes up
    EXPECT_EQ(Items()[c.item]["inUse"], false);
    TapUi(c.button, 0.1);
    EXPECT_EQ(Items()[c.item]["inUse"], true);
    EXPECT_EQ(Items()[c.item]["count"], 2);
    EXPECT_EQ(Said(), -1);

    TapUi(c.button, 0.1);
    EXPECT_EQ(Items()[c.item]["count"], 2) << "spent once a board";
    EXPECT_EQ(Said(), LangText::ItemInUse);
    EXPECT_EQ(SaidWords(), "Already in use on this board");

    // The next board starts without it.
    TapUi("GameView/PrevButton");
    OpenStage(1);
    EXPECT_EQ(Items()[c.item]["inUse"], false);
  }
}

TEST_F(GameFlowScriptTest, ARewardedVideoThatEarnsNothingSaysWhyOnceTheVeilIsGone) {
  struct Case {
    const char* name;
    const char* ads;
    bool adShows;
    int said;
  };
  const Case cases[] = {
      {"closed early", "", true, LangText::RewardClosedEarly},
      {"closed early on the mobile network's video", "network.rewardedVideo=nofill", true, LangText::RewardClosedEarly},
      {"no video on either network", "network.rewardedVideo=nofill; mobile.rewarded=nofill", false,
       LangText::NoVideoNow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    GetEngine().Sdk().AdSettings().Apply(c.ads);
    GameDefine::HINTITEM(0);
    EnterRegion();
    OpenStage(1);
    Run("wait 0.6\n");
    TapUi("BottomUI/HintButton", 0.2);
    engine::AdOverlay& overlay = GetEngine().Sdk().Overlay();
    if (c.adShows) {
      ASSERT_TRUE(StepUntil(600, [&] { return overlay.IsOpen(); }));
      EXPECT_EQ(Said(), -1) << "nothing said over the ad";
      ASSERT_TRUE(StepUntil(1200, [&] { return overlay.CanClose(); }));
      TapUi("AdClose", 0.2);
    } else {
      ASSERT_TRUE(StepUntil(900, [&] { return Said() != -1; }));
      EXPECT_FALSE(overlay.IsOpen());
      Run("frames 2\n");
    }
    EXPECT_EQ(Dump()["screens"].dump().find("AdWaitVeil"), std::string::npos);
    EXPECT_EQ(Said(), c.said);
    EXPECT_EQ(GameDefine::HINTITEM(), 0);
  }
  // Watched to the end, the refill speaks for itself.
  TearDown();
  SetUp();
  GameDefine::HINTITEM(0);
  EnterRegion();
  OpenStage(1);
  Run("wait 0.6\n");
  TapUi("BottomUI/HintButton", 0.2);
  WatchAdToTheEnd();
  EXPECT_EQ(GameDefine::HINTITEM(), 3);
  EXPECT_EQ(Said(), -1);
}
