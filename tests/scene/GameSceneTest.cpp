#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ads/GlobalAdManager.h"
#include "ads/MobileAdsMgr.h"
#include "ads/VideoAdsMgr.h"
#include "analytics/EventLogMgr.h"
#include "analytics/GlobalAnalyticManager.h"
#include "analytics/VeltoManager.h"
#include "engine/core/Log.h"
#include "engine/sdk/AdNetworkStandIn.h"
#include "engine/sdk/SdkServices.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "puzzle/Board.h"
#include "records/RegionClearStageData.h"
#include "records/SmartPrefs.h"
#include "scene/GameScene.h"
#include "stagelist/StageCell.h"
#include "stagelist/StageView.h"
#include "tests/support/MapFixture.h"
#include "text/LangManager.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The game on a copy of the packaged content (hard links to its files) with one
// fault put in by the test.
class DamagedContentTest : public testing_support::MapFixture {
 public:
  std::function<void(const fs::path&)> damage;

  void Configure(EngineOptions& options) override {
    fs::path copy = fs::temp_directory_path() / ("globelle-damaged-" + std::to_string(::getpid()));
    fs::remove_all(copy);
    fs::create_directories(copy);
    for (const auto& entry : fs::recursive_directory_iterator(AssetsDir())) {
      fs::path target = copy / fs::relative(entry.path(), AssetsDir());
      if (entry.is_directory())
        fs::create_directories(target);
      else
        fs::create_hard_link(entry.path(), target);
    }
    if (damage) damage(copy);
    options.assets = copy;
    copy_ = copy;
  }
  void TearDown() override {
    MapFixture::TearDown();
    fs::remove_all(copy_);
  }

 private:
  fs::path copy_;
};

void CutShort(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(file);
  std::ofstream(file, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
}

// Taps the centre of a UI object, down in one frame and up in the next.
void TapObject(testing_support::GameFixture& game, GameObject& object) {
  Vec2 centre = object.GetComponent<RectTransform>()->ScreenRect().Center();
  game.GetEngine().GetInput().InjectDown(0, centre);
  game.Frames(1);
  game.GetEngine().GetInput().InjectUp(0, centre);
  game.Frames(1);
}

}  // namespace

// A stage table or a photograph that cannot be read never ends the game:
// the region is left off the map and the others play, or the stage list
// stays up and the player reads why.
TEST_F(DamagedContentTest, ContentThatCannotBeReadLeavesAPlayableGameOrAMessage) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
    const char* entered;  // the region the player enters and plays stage 1 of
    bool playable;
  };
  const std::vector<Case> cases = {
      {"a region nobody plays has no table", [](const fs::path& c) { fs::remove(c / "Csv/asia.csv"); }, "NorthAmerica",
       true},
      {"the first region has no table", [](const fs::path& c) { fs::remove(c / "Csv/northamerica.csv"); },
       "WondersOfTheWorld", true},
      {"the first photograph is cut short",
       [](const fs::path& c) { CutShort(c / "Pictures/NorthAmerica/NorthAmerica_001.jpg"); }, "NorthAmerica", false},
  };
  Log::SetEcho(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    damage = c.damage;
    SetUp();
    // Every region whose table reads has its record stored; one whose table does not is off the map.
    std::string stored = SmartPrefs::GetString(RegionClearStageData::SaveKey, "");
    EXPECT_NE(stored.find("France="), std::string::npos) << stored;
    GameObject* northAmerica = Find("Canvas/CategoryView/EarthMap/Regions/NorthAmerica");
    EXPECT_EQ(northAmerica && northAmerica->ActiveInHierarchy(), std::string(c.entered) == "NorthAmerica");

    EnterRegion(c.entered);
    auto* stageList = GetScene().FindObjectOfType<StageView>(true);
    ASSERT_EQ(stageList->CurrentCategoryName(), c.entered);
    stored = SmartPrefs::GetString(RegionClearStageData::SaveKey, "");
    TapObject(*this, stageList->Cell(0).GetGameObject());
    Frames(2);
    Board& board = GetBoard();
    if (c.playable) {
      EXPECT_EQ(board.CurrentCategoryName(), c.entered);
      EXPECT_GT(board.ColumnCount(), 0);
      EXPECT_FALSE(stageList->sNotice->ActiveInHierarchy());
    } else {
      EXPECT_EQ(board.ColumnCount(), 0);
      EXPECT_EQ(board.GetGameObject().ChildCount(), 0u);
      EXPECT_TRUE(stageList->GetGameObject().ActiveInHierarchy());
      EXPECT_TRUE(stageList->sNotice->ActiveInHierarchy());
      EXPECT_EQ(stageList->sNotice->GetComponentInChildren<Text>()->Content(),
                LangManager::GetString(LangText::StageUnavailable));
      // The rest of the region still plays: the stage after it opens, as a
      // clear would have opened it, and is played from the list.
      EXPECT_NE(SmartPrefs::GetString(RegionClearStageData::SaveKey, ""), stored);
      EXPECT_EQ(RegionClearStageData::GetRegionStageState(c.entered, 2), static_cast<int>(StageCellState::UNLOCK));
      ASSERT_EQ(stageList->Cell(1).State(), static_cast<int>(StageCellState::UNLOCK));
      Step(3);
      TapObject(*this, stageList->Cell(1).GetGameObject());
      Frames(2);
      EXPECT_EQ(board.CurrentCategoryName(), c.entered);
      EXPECT_EQ(board.CurrentStageNum(), 1);
      EXPECT_GT(board.ColumnCount(), 0);
    }
  }
  Log::SetEcho(true);
}

namespace {

class GameSceneTest : public testing_support::EngineFixture {
 public:
  // "service event" of every analytics line written so far.
  std::vector<std::string> AnalyticsEvents() {
    std::vector<std::string> events;
    for (const Json& line : AnalyticsLines())
      events.push_back(line["service"].get<std::string>() + " " + line["event"].get<std::string>());
    return events;
  }
};

TEST_F(GameSceneTest, StartUpCountsTheLaunchHandsOverConsentBeforeTheAdsStartAndStartsAnalyticsOnce) {
  // Values left over from anywhere: the start-up must set them before the ad network reads them.
  VideoAdsMgr::UseGDPR = true;
  VideoAdsMgr::UseCCPA = true;
  std::vector<std::string> warnings;
  Log::SetEcho(false);
  Log::SetListener([&](Log::Level level, std::string_view line) {
    if (level == Log::Level::Warning) warnings.emplace_back(line);
  });
  GameScene::Build(GetEngine());
  Frames(2);

  EXPECT_EQ(SmartPrefs::GetInt("ts_tpc", 0), 1);
  auto& network = dynamic_cast<AdNetworkStandIn&>(GetEngine().Sdk().AdNetwork());
  EXPECT_TRUE(network.IsInitialized());
  using Record = AdNetworkStandIn::MetaDataRecord;
  EXPECT_EQ(network.MetaData(), (std::vector<Record>{{"gdpr", "consent", "false"}, {"privacy", "consent", "false"}}));
  EXPECT_TRUE(GlobalAdManager::Manager && MobileAdsMgr::Manager && VideoAdsMgr::Manager);
  const std::vector<std::string> started = {"app-events initialize", "usage-analytics start"};
  EXPECT_EQ(AnalyticsEvents(), started);

  // Asked again (a second screen controller), every step finds its manager and does nothing twice.
  VeltoManager::Init();
  GlobalAdManager::Init();
  GlobalAnalyticManager::Init();
  EventLogMgr::Init();
  Frames(2);
  Log::SetListener(nullptr);
  Log::SetEcho(true);
  EXPECT_EQ(SmartPrefs::GetInt("ts_tpc", 0), 1);
  EXPECT_EQ(AnalyticsEvents(), started);
  EXPECT_EQ(network.MetaData().size(), 2u);
  for (const std::string& w : warnings) EXPECT_EQ(w.find("already initialised"), std::string::npos) << w;
}

}  // namespace
