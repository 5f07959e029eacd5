#include "tools/StandInServices.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "ads/VeltoADManager.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/FfmpegVideoPlayer.h"
#include "engine/sdk/SdlGifPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "records/SmartPrefs.h"
#include "scene/HouseAdLayout.h"
#include "settings/BuildSettings.h"
#include "tests/support/ProgressFixture.h"
#include "tests/tools/RedisProcess.h"
#include "tests/tools/RunningService.h"
#include "web/RealTimeRankManager.h"

namespace {

// The game's own clients (the ranking client, the house ads on the title)
// against the services, served on 127.0.0.1 in front of a store: an SQLite
// file, or a real redis-server the test starts.
class StandInServicesTest : public testing_support::ProgressFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    engine::Log::SetEcho(false);
    dir = std::filesystem::temp_directory_path() / ("globelle-services-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    if (GetParam() == "redis") redis = std::make_unique<RedisProcess>(dir / "redis");
    store = RankingStore::Open(StoreSpec());
    service = std::make_unique<RunningService>(*store);
    RealTimeRankManager::Init("globelle-test", RunningService::DefaultSettings().rankGameKey);
    RealTimeRankManager::webServerAddress = service->Url("/realrank/v1/");
    VeltoADManager::defAdUrl = service->Url("/veltod/get");
  }
  void TearDown() override {
    service.reset();
    store.reset();
    redis.reset();
    std::filesystem::remove_all(dir);
    engine::Log::SetEcho(true);
    EngineFixture::TearDown();
  }
  std::string StoreSpec() const { return redis ? redis->Spec() : "sqlite:" + (dir / "ranking.sqlite").string(); }

  void RealTime(double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      GetEngine().Frame(kDt);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // Runs one ranking request to its end; its failure text, or "".
  template <class Start>
  std::string Run(Start start) {
    bool done = false;
    std::string failure;
    start([&] { done = true; }, [&](const std::string& text) { done = true, failure = text; });
    for (int i = 0; i < 2000 && !done; ++i) RealTime(0.002);
    EXPECT_TRUE(done);
    return failure;
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (const RankerRecord& row : RealTimeRankManager::GetRankList().DataList)
      rows.push_back(std::to_string(row.rank) + " " + row.name + " " + std::to_string(row.score) +
                     (row.isme ? " me" : ""));
    return rows;
  }
  // One start of the game's title with the house ad on it, as the scene builds it.
  bool StartTitle() {
    if (house) GetScene().Destroy(house);
    RealTime(0.01);
    house = &HouseAdLayout::Build(GetScene(), nullptr, {0.5f, 0.5f}, {0, 0})->GetGameObject();
    engine::GameObject* panel = house->FindChild("Panel");
    RealTime(0.01);
    for (int i = 0; i < 150 && !panel->ActiveSelf(); ++i) RealTime(0.01);
    return panel->ActiveSelf();
  }
  // Other players, as other clients would have joined and played.
  void OtherPlayers() {
    for (auto [name, score] : std::vector<std::pair<std::string, int64_t>>{
             {"Marguerite", 4100}, {"하은여행자", 2943}, {"Sol", 2215}, {"", 441}})
      store->PutScores({{store->Join(0, name).uid, 0, score}});
  }

  std::filesystem::path dir;
  std::unique_ptr<RedisProcess> redis;
  std::unique_ptr<RankingStore> store;
  std::unique_ptr<RunningService> service;
  engine::GameObject* house = nullptr;
};

}  // namespace

TEST_P(StandInServicesTest, APlayerJoinsRanksAndComesBackUnderTheSameId) {
  OtherPlayers();
  GetEngine().Prefs().SetString("ts_account", "Traveller");
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestAutoJoin(ok, fail); }), "");
  int64_t id = RealTimeRankManager::gamerankIdx;
  EXPECT_EQ(id, RankingStore::kFirstUid + 4);
  EXPECT_EQ(SmartPrefs::GetLong("gridx", 0), id);
  EXPECT_EQ(RealTimeRankManager::GetLoginCount(), 1);

  // The players already in the table, names shortened, and no own row yet.
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestGetTotalRank(ok, fail); }), "");
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{"1 Marg*** 4100", "2 하은여행*** 2943", "3 Sol 2215", "4 player*** 441"}));
  EXPECT_EQ(RealTimeRankManager::GetUserRank(), 0);

  std::string token = RealTimeRankManager::webServerToken;
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestPutTotalRank(3000, ok, fail); }), "");
  EXPECT_NE(RealTimeRankManager::webServerToken, token);
  EXPECT_EQ(RealTimeRankManager::GetUserRank(), 2);
  EXPECT_EQ(Rows().at(1), "2 Traveller 3000 me");
  EXPECT_EQ(Rows().size(), 5u);
  // A per-stage ranking holds only who played that stage.
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestPutStageRank(4, 70, ok, fail); }), "");
  EXPECT_EQ(Rows(), std::vector<std::string>{"1 Traveller 70 me"});

  // A new process, and a new service process on the same store: the stored
  // id joins again and keeps its score.
  service = std::make_unique<RunningService>(*store);
  RealTimeRankManager::webServerAddress = service->Url("/realrank/v1/");
  RealTimeRankManager::webServerToken.clear();
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestAutoJoinWithRank(100, ok, fail); }), "");
  EXPECT_EQ(RealTimeRankManager::gamerankIdx, id);
  EXPECT_EQ(RealTimeRankManager::GetLoginCount(), 2);
  EXPECT_EQ(RealTimeRankManager::GetUserRank(), 2);
}

TEST_P(StandInServicesTest, WrongKeysForeignTokensAndBadScoresAreRefused) {
  RealTimeRankManager::gameKey = "bm90LXRoZS1rZXktMDAwMDAw";
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestAutoJoin(ok, fail); }), "error : 401");
  EXPECT_EQ(RealTimeRankManager::gamerankIdx, 0);

  RealTimeRankManager::gameKey = RunningService::DefaultSettings().rankGameKey;
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestAutoJoin(ok, fail); }), "");
  // A total a replaying player reaches stands; one below zero does not.
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestPutTotalRank(1000000, ok, fail); }), "");
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestPutTotalRank(-10, ok, fail); }), "error : 400");
  // A token the service handed to someone else, or never handed out.
  RealTimeRankManager::gamerankIdx += 1;
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestGetTotalRank(ok, fail); }), "error : 403");
  RealTimeRankManager::webServerToken = std::string(32, '0');
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestGetTotalRank(ok, fail); }), "error : 403");

  StandInServices& services = service->Services();
  EXPECT_EQ(services.Handle("PUT", "/veltod/get", R"({"token":"wrong"})").body, R"({"error":401})");
  EXPECT_EQ(services.Handle("GET", "/media/../StandInServices.h", "").status, 404);
  EXPECT_EQ(services.Handle("PUT", "/realrank/v1/get", "not json").status, 400);
}

// Two instances in front of one Redis: the game's client goes to either at
// each request, and the token one hands out is good at the other.
class StandInServicesSharedTest : public StandInServicesTest {};

TEST_P(StandInServicesSharedTest, TwoInstancesBehindOneRedisAnswerAsOne) {
  auto otherStore = RankingStore::Open(StoreSpec());
  RunningService other(*otherStore);
  OtherPlayers();
  std::vector<std::string> both = {service->Url("/realrank/v1/"), other.Url("/realrank/v1/")};
  int next = 0;
  auto alternate = [&] { RealTimeRankManager::webServerAddress = both[next++ % 2]; };
  GetEngine().Prefs().SetString("ts_account", "Traveller");
  alternate();
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestAutoJoinWithRank(3000, ok, fail); }), "");
  std::vector<std::string> seen = Rows();
  EXPECT_EQ(seen.at(1), "2 Traveller 3000 me");
  for (int i = 0; i < 6; ++i) {
    alternate();
    EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestGetTotalRank(ok, fail); }), "");
    EXPECT_EQ(Rows(), seen);
    alternate();
    EXPECT_EQ(Run([i](auto ok, auto fail) { RealTimeRankManager::RequestPutStageRank(1, 10 * i, ok, fail); }), "");
  }
  EXPECT_EQ(Rows(), std::vector<std::string>{"1 Traveller 50 me"});
}

TEST_P(StandInServicesTest, TheHouseAdsShowTheGifThenAfterATapTheMp4) {
  GetEngine().Prefs().SetInt("veltoadcount", 2);
  ASSERT_TRUE(StartTitle());
  auto* ad = VeltoADManager::Manager.Get();
  ASSERT_EQ(ad->AdList().size(), 2u);
  EXPECT_TRUE(house->GetComponent<engine::SdlGifPlayer>()->IsPlaying());
  EXPECT_EQ(ad->TitleForUI->Content(),
            "Lumen Lines - a puzzle of light");
  // A tap on the panel.
  house->FindChild("Panel")->GetComponent<engine::Button>()->Click();
  ASSERT_EQ(GetEngine().GetDevice().OpenedUrls().size(), 1u);
  EXPECT_EQ(GetEngine().GetDevice().OpenedUrls()[0],
            "https://store.example.invalid/apps/details?id=com.example.lumen"
            "&fromapp=" +
                std::string(BuildSettings::HouseAdGameCode));

  // The service leaves out the tapped game: the video comes next.
  ASSERT_TRUE(StartTitle());
  ad = VeltoADManager::Manager.Get();
  ASSERT_EQ(ad->AdList().size(), 1u);
  EXPECT_EQ(ad->AdList()[0].gameCode, "tidal");
  EXPECT_TRUE(house->GetComponent<engine::FfmpegVideoPlayer>()->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Stores, StandInServicesTest, ::testing::Values("sqlite", "redis"),
                         [](const auto& info) { return info.param; });
// Several instances share a Redis store only.
INSTANTIATE_TEST_SUITE_P(Stores, StandInServicesSharedTest, ::testing::Values("redis"),
                         [](const auto& info) { return info.param; });
