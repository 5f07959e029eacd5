// A player's road through the real scene, driven the way `--script` drives
// the program: every tap is a script line computed from a state dump, as a
// script writer would read the rectangles off a dump file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScriptDriver.h"
#include "app/StateDump.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/SdkServices.h"
#include "engine/ui/Text.h"
#include "records/GameDefine.h"
#include "records/PhotoAlbum.h"
#include "records/RegionClearStageData.h"
#include "records/SmartPrefs.h"
#include "shell/ViewController.h"
#include "tests/support/MapFixture.h"
#include "tests/support/TestPictures.h"
#include "text/LangManager.h"
#include "text/Toast.h"
#include "worldmap/CategoryView.h"
#include "worldmap/MapRegion.h"

using nlohmann::ordered_json;
using testing_support::TestPictures;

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

TEST_F(GameFlowScriptTest, OnTheClearPanelTheBackKeyLeadsWhereItsNextButtonDoes) {
  // A finished stage has nothing to pause: the back key steps back to the
  // stage list, as the panel's button does, and the pause button is gone.
  EnterRegion();
  OpenStage(1);
  SolveBoard();
  UiRect("GameView/ClearUI/NextButton");
  EXPECT_EQ(Dump()["ui"].dump().find("GameView/PauseButton"), std::string::npos);
  Run("key back\nwait 1\n");
  EXPECT_FALSE(Views()["pausePopUp"].get<bool>());
  ExpectScreens(false, true, false);
  EXPECT_EQ(Cell(1)["state"], "CLEAR");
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

namespace {

// The player's own photos, dropped onto the window through the script's
// `drop` and played through the same screens.
class MyPhotosScriptTest : public GameFlowScriptTest {
 protected:
  void SetUp() override {
    GameFlowScriptTest::SetUp();
    std::filesystem::create_directories(Drops());
  }
  std::filesystem::path Drops() { return DataDir() / "drops"; }
  std::filesystem::path Album() { return DataDir() / PhotoAlbum::FolderName; }
  // Stored 1600 x 1200 with the tag that turns it a quarter clockwise: a
  // 1200 x 1600 portrait, under two megapixels (4 x 4). Upright, blue is top left.
  std::filesystem::path Portrait() {
    return Make("portrait.jpg",
                TestPictures::Jpeg(
                    1600, 1200, [](int x, int y) { return TestPictures::Quadrant(x, y, 1600, 1200); }, 6));
  }
  // 3200 x 800, 2.56 megapixels (5 x 5): six bands, of which the middle two show.
  std::filesystem::path Panorama() {
    return Make("panorama.jpg",
                TestPictures::Jpeg(3200, 800, [](int x, int) { return x < 1600 ? 0x2080e0u : 0xe08020u; }));
  }
  std::filesystem::path Broken() {
    std::vector<uint8_t> whole =
        TestPictures::Jpeg(800, 600, [](int x, int y) { return TestPictures::Quadrant(x, y, 800, 600); });
    return Make("broken.jpg", std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 3)));
  }
  std::filesystem::path Make(const std::string& name, const std::vector<uint8_t>& bytes) {
    TestPictures::Write(Drops() / name, bytes);
    return Drops() / name;
  }
  void Drop(const std::vector<std::filesystem::path>& files) {
    std::string script;
    for (const auto& file : files) script += "drop " + file.string() + "\n";
    Run(script + "wait 0.5\n");
  }
  std::string Message() {
    return Find("PopUpCanvas/PhotoMessagePopUp/SafeArea/Panel/Message")->GetComponent<engine::Text>()->Content();
  }
  ViewController& ViewControllerOf() { return *GetScene().FindObjectOfType<ViewController>(); }
  std::string AlbumCell(int stage) {
    char number[8];
    std::snprintf(number, sizeof number, "%03d", stage);
    return std::string("Pictures/myphotos/MyPhotos_") + number;
  }
  static std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  void CloseMessage() { TapUi("PhotoMessagePopUp/SafeArea/Panel/OkButton", 0.3); }
};

}  // namespace

TEST_F(MyPhotosScriptTest, ThreeDroppedFilesMakeARegionOfThePicturesAmongThem) {
  StartMap();
  const std::filesystem::path portrait = Portrait(), panorama = Panorama(), broken = Broken();
  const std::string portraitBytes = ReadFile(portrait);
  Drop({portrait, panorama, broken});

  EXPECT_TRUE(Views()["photoMessagePopUp"].get<bool>());
  EXPECT_NE(Message().find("\u201cportrait.jpg\u201d joins My photos."), std::string::npos) << Message();
  EXPECT_NE(Message().find("\u201cpanorama.jpg\u201d joins My photos."), std::string::npos);
  EXPECT_NE(Message().find("\u201cbroken.jpg\u201d is damaged and cannot be shown."), std::string::npos);
  CloseMessage();
  ExpectScreens(false, true, false);
  ordered_json list = Dump()["sections"]["stageList"];
  EXPECT_EQ(list["region"], "MyPhotos");
  ASSERT_EQ(list["cells"].size(), 2u);
  EXPECT_EQ(Cell(1)["state"], "UNLOCK");
  EXPECT_EQ(Cell(2)["state"], "UNLOCK");
  UiRect(AlbumCell(2) + "/RemoveButton");

  // The grids follow the pictures' sizes, in the record every region keeps.
  const RegionSaveData& record = RegionClearStageData::GetRegionSaveData("MyPhotos");
  ASSERT_EQ(record.StagePlayDatas().size(), 2u);
  EXPECT_EQ(record.StagePlayDatas()[0].Column(), 4);
  EXPECT_EQ(record.StagePlayDatas()[1].Column(), 5);
  EXPECT_NE(SmartPrefs::GetString(RegionClearStageData::SaveKey, "").find("MyPhotos=2/"), std::string::npos);

  // The game's own upright copy, the original untouched; nothing of the broken file.
  const auto& photos = PhotoAlbum::Photos();
  auto copy = TestPictures::Decode(Album() / (photos[0].sha1 + ".jpg"));
  ASSERT_EQ(copy.width, PhotoAlbum::kPhotoWidth);
  EXPECT_TRUE(TestPictures::Near(copy.At(20, 20), 0x0000ff)) << std::hex << copy.At(20, 20);
  EXPECT_TRUE(TestPictures::Near(copy.At(1060, 20), 0xff0000)) << std::hex << copy.At(1060, 20);
  auto wide = TestPictures::Decode(Album() / (photos[1].sha1 + ".jpg"));
  EXPECT_TRUE(TestPictures::Near(wide.At(20, 400), 0x2080e0));
  EXPECT_TRUE(TestPictures::Near(wide.At(1060, 400), 0xe08020));
  EXPECT_EQ(ReadFile(portrait), portraitBytes);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Album()), std::filesystem::directory_iterator()), 5)
      << "two copies of each picture and the index";
  EXPECT_EQ(ReadFile(Album() / PhotoAlbum::IndexName),
            "StageNum,StageType,Column,Row,ExceptCount,Sha1,Name\n1,0,4,4,3," + photos[0].sha1 +
                ",portrait.jpg\n2,0,5,5,3," + photos[1].sha1 + ",panorama.jpg\n");

  // A later start finds them all again.
  Restart();
  ASSERT_EQ(PhotoAlbum::Photos().size(), 2u);
  EXPECT_EQ(RegionClearStageData::GetRegionSaveData("MyPhotos").StagePlayDatas().size(), 2u);
}

TEST_F(MyPhotosScriptTest, AnEmptyAlbumShowsNoCountsUntilItsFirstPhoto) {
  // Counts of nothing read as two stray icons (or as the counts of the list
  // shown before): they come with the first photo.
  EnterRegion();
  TapUi("StageView/PrevButton", 1.0);
  engine::AdOverlay& overlay = GetEngine().Sdk().Overlay();
  if (overlay.IsOpen()) {  // the interstitial a step back may bring
    Step(overlay.Remaining() + 0.1);
    TapUi("AdClose", 1.0);
  }
  TapUi("MyPhotosButton", 0.5);
  ExpectScreens(false, true, false);
  EXPECT_EQ(Dump()["ui"].dump().find("StageView/Progress"), std::string::npos);
  Drop({Portrait()});
  CloseMessage();
  UiRect("StageView/Progress/ClearedText");
  EXPECT_EQ(Dump()["sections"]["stageList"]["stars"], "0 / 3");
}

TEST_F(MyPhotosScriptTest, AFileOfTheSameContentOrNoPictureChangesNothing) {
  StartMap();
  const std::filesystem::path portrait = Portrait();
  Drop({portrait});
  CloseMessage();
  const std::string index = ReadFile(Album() / PhotoAlbum::IndexName);
  const std::string stored = SmartPrefs::GetString(RegionClearStageData::SaveKey, "");
  std::filesystem::copy_file(portrait, Drops() / "same again.jpg");
  const std::filesystem::path notes = Make("notes.txt", {'h', 'i', '\n'});
  // A file that claims 40000 x 40000 pixels in a PNG header.
  const std::filesystem::path vast =
      Make("vast.png", {0x89, 'P', 'N', 'G',  '\r', '\n', 0x1a, '\n', 0,    0, 0, 13, 'I', 'H', 'D',
                        'R',  0,   0,   0x9c, 0x40, 0,    0,    0x9c, 0x40, 8, 2, 0,  0,   0});
  const struct {
    std::filesystem::path file;
    const char* message;
  } cases[] = {{Drops() / "same again.jpg", "\u201csame again.jpg\u201d is already in My photos."},
               {notes, "\u201cnotes.txt\u201d is not a picture the game can read."},
               {vast, "\u201cvast.png\u201d is too large"},
               {Drops() / "gone.jpg", "\u201cgone.jpg\u201d cannot be opened."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    Drop({c.file});
    EXPECT_NE(Message().find(c.message), std::string::npos) << Message();
    CloseMessage();
    EXPECT_EQ(Dump()["sections"]["stageList"]["cells"].size(), 1u);
    EXPECT_EQ(ReadFile(Album() / PhotoAlbum::IndexName), index);
    EXPECT_EQ(SmartPrefs::GetString(RegionClearStageData::SaveKey, ""), stored);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Album()), std::filesystem::directory_iterator()), 3);
}

TEST_F(MyPhotosScriptTest, APhotoStagePlaysOnTheGridThePlayerPicksAndItsClearIsRecorded) {
  StartMap();
  Drop({Portrait()});
  CloseMessage();

  // Its own grid: the difficulty question, Yes.
  TapUi(AlbumCell(1), 0.3);
  ASSERT_TRUE(Views()["difficultyChoicePopUp"].get<bool>());
  // The question names the grid it offers and what No leads to.
  EXPECT_NE(Dump()["ui"].dump().find("Play this photo as a 4 \u00d7 4 puzzle?"), std::string::npos);
  TapUi("DifficultyChoicePopUp/SafeArea/Panel/YesButton", 1.0);
  while (Views()["tutorialPopUp"].get<bool>()) Run("tap 360 640\nwait 0.3\n");
  ExpectScreens(false, false, true);
  EXPECT_EQ(BoardSection()["region"], "MyPhotos");
  EXPECT_EQ(BoardSection()["columns"], 4);
  EXPECT_EQ(BoardSection()["cells"].size(), 16u);
  SolveBoard();
  EXPECT_EQ(BoardSection()["missCount"], 0);
  // The clear panel names the photo by its file.
  EXPECT_NE(Dump()["ui"].dump().find("Photo: portrait.jpg"), std::string::npos);
  TapUi("GameView/ClearUI/NextButton", 1.0);
  EXPECT_EQ(RegionClearStageData::GetRegionStageState("MyPhotos", 1), static_cast<int>(StageCellState::CLEAR));
  EXPECT_EQ(RegionClearStageData::GetCategoryStageCorrectData("MyPhotos", 1), 0);
  EXPECT_NE(SmartPrefs::GetString(RegionClearStageData::SaveKey, "").find("MyPhotos=1/4:1/4/4/3/0/3/0"),
            std::string::npos)
      << SmartPrefs::GetString(RegionClearStageData::SaveKey, "");

  // Or a grid of the player's choosing: No, then 5 x 5.
  ViewControllerOf().ShowAlbum();
  Run("wait 0.5\n");
  TapUi(AlbumCell(1), 0.3);
  TapUi("DifficultyChoicePopUp/SafeArea/Panel/NoButton", 0.3);
  ASSERT_TRUE(Views()["difficultyModeSelectPopUp"].get<bool>());
  TapUi("DifficultyModeSelectPopUp/SafeArea/Panel/5X5Button", 1.0);
  ExpectScreens(false, false, true);
  EXPECT_EQ(BoardSection()["columns"], 5);
  EXPECT_EQ(BoardSection()["cells"].size(), 25u);
  EXPECT_EQ(GameDefine::GameMode, 2);
}

TEST_F(MyPhotosScriptTest, ARemovedPhotoTakesItsCopiesAndItsRecordWithIt) {
  StartMap();
  Drop({Portrait(), Panorama()});
  CloseMessage();
  RegionClearStageData::SaveCategoryStageClearData("MyPhotos", 1, 1);  // the panorama cleared, one miss
  ViewControllerOf().ShowAlbum();
  Run("wait 0.5\n");
  const std::string gone = PhotoAlbum::Photos()[0].sha1, kept = PhotoAlbum::Photos()[1].sha1;

  TapUi(AlbumCell(1) + "/RemoveButton", 0.3);
  ASSERT_TRUE(Views()["removePhotoPopUp"].get<bool>());
  TapUi("RemovePhotoPopUp/SafeArea/Panel/NoButton", 0.3);
  EXPECT_EQ(Dump()["sections"]["stageList"]["cells"].size(), 2u) << "No keeps it";

  TapUi(AlbumCell(1) + "/RemoveButton", 0.3);
  TapUi("RemovePhotoPopUp/SafeArea/Panel/YesButton", 0.5);
  ASSERT_EQ(Dump()["sections"]["stageList"]["cells"].size(), 1u);
  EXPECT_EQ(Cell(1)["state"], "CLEAR") << "the panorama, now stage 1, keeps its result";
  EXPECT_EQ(Cell(1)["stars"], 2);
  EXPECT_FALSE(std::filesystem::exists(Album() / (gone + ".jpg")));
  EXPECT_FALSE(std::filesystem::exists(Album() / (gone + "_cell.jpg")));
  EXPECT_TRUE(std::filesystem::exists(Album() / (kept + ".jpg")));
  EXPECT_NE(SmartPrefs::GetString(RegionClearStageData::SaveKey, "").find("MyPhotos=1/4:1/5/5/3/0/3/1"),
            std::string::npos)
      << SmartPrefs::GetString(RegionClearStageData::SaveKey, "");

  Restart();
  ASSERT_EQ(PhotoAlbum::Photos().size(), 1u);
  EXPECT_EQ(PhotoAlbum::Photos()[0].name, "panorama.jpg");
  // Its picture is served as stage 1's.
  EXPECT_TRUE(GetEngine().GetResources().Exists("Pictures/myphotos/MyPhotos_001"));
  EXPECT_FALSE(GetEngine().GetResources().Exists("Pictures/myphotos/MyPhotos_002"));
}

TEST_F(MyPhotosScriptTest, PhotosKeptWhileTheStoredDataWereResetAreAllOpenAgain) {
  StartMap();
  Drop({Portrait(), Panorama()});
  CloseMessage();
  GetEngine().Prefs().DeleteAll();  // the options' data reset
  Restart();
  ASSERT_EQ(PhotoAlbum::Photos().size(), 2u);
  ViewControllerOf().ShowAlbum();
  Run("wait 0.5\n");
  EXPECT_EQ(Cell(1)["state"], "UNLOCK");
  EXPECT_EQ(Cell(2)["state"], "UNLOCK");
}
