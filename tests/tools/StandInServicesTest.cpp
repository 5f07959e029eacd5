#include "tools/StandInServices.h"

#include <gtest/gtest.h>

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
#include "tests/support/GameStatics.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ProgressFixture.h"
#include "web/RealTimeRankManager.h"

using testing_support::LocalHttpServer;

namespace {

constexpr const char* kRankKey = "ZGV2LWtleS0xMjM0NTY3OA==";

// The game's clients against the stand-in services, served on 127.0.0.1 by
// the test's own server around the very answers globelle-services gives.
class StandInServicesTest : public testing_support::ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    engine::Log::SetEcho(false);
    services = std::make_unique<StandInServices>(StandInServices::Settings{
        server.Url(""), TestDataDir() / ".." / ".." / "tools" / "stand-in-media", kRankKey, BuildSettings::HouseAdAppKey});
    for (std::string path : {"/realrank/v1/autojoin", "/realrank/v1/get", "/realrank/v1/put", "/veltod/get",
                             "/media/lumen.gif", "/media/tidal.mp4"})
      server.On(path, [this](const LocalHttpServer::Request& in) {
        StandInServices::Reply reply = services->Handle(in.method, in.path, in.body);
        return LocalHttpServer::Reply{reply.status, reply.body, reply.contentType};
      });
    server.Start();
    RealTimeRankManager::Init("globelle-test", kRankKey);
    RealTimeRankManager::webServerAddress = server.Url("/realrank/v1/");
    VeltoADManager::defAdUrl = server.Url("/veltod/get");
  }
  void TearDown() override {
    engine::Log::SetEcho(true);
    EngineFixture::TearDown();
    testing_support::ResetGameStatics();
  }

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

  LocalHttpServer server;
  std::unique_ptr<StandInServices> services;
  engine::GameObject* house = nullptr;
};

}  // namespace

TEST_F(StandInServicesTest, APlayerJoinsRanksAndComesBackUnderTheSameId) {
  GetEngine().Prefs().SetString("ts_account", "Traveller");
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestAutoJoin(ok, fail); }), "");
  int64_t id = RealTimeRankManager::gamerankIdx;
  EXPECT_GT(id, 0);
  EXPECT_EQ(SmartPrefs::GetLong("gridx", 0), id);
  EXPECT_EQ(RealTimeRankManager::GetLoginCount(), 1);

  // The players already in the table, names shortened, and no own row yet.
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestGetTotalRank(ok, fail); }), "");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1 Marg*** 48210", "2 Trav*** 35600", "3 하은여행*** 29430",
                                              "4 Sol 22150", "5 Wand*** 18040", "6 Jun 9120", "7 player*** 4410"}));
  EXPECT_EQ(RealTimeRankManager::GetUserRank(), 0);

  std::string token = RealTimeRankManager::webServerToken;
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestPutTotalRank(30000, ok, fail); }), "");
  EXPECT_NE(RealTimeRankManager::webServerToken, token);
  EXPECT_EQ(RealTimeRankManager::GetUserRank(), 3);
  EXPECT_EQ(Rows().at(2), "3 Traveller 30000 me");
  EXPECT_EQ(Rows().size(), 8u);
  // A per-stage ranking holds only who played that stage.
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestPutStageRank(4, 700, ok, fail); }), "");
  EXPECT_EQ(Rows(), std::vector<std::string>{"1 Traveller 700 me"});

  // A new process: the stored id joins again and keeps its score.
  RealTimeRankManager::webServerToken.clear();
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestAutoJoinWithRank(100, ok, fail); }), "");
  EXPECT_EQ(RealTimeRankManager::gamerankIdx, id);
  EXPECT_EQ(RealTimeRankManager::GetLoginCount(), 2);
  EXPECT_EQ(RealTimeRankManager::GetUserRank(), 3);
}

TEST_F(StandInServicesTest, WrongKeysAndForeignTokensAreRefused) {
  RealTimeRankManager::gameKey = "bm90LXRoZS1rZXktMDAwMDAw";
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestAutoJoin(ok, fail); }), "error : 401");
  EXPECT_EQ(RealTimeRankManager::gamerankIdx, 0);

  RealTimeRankManager::gameKey = kRankKey;
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestAutoJoin(ok, fail); }), "");
  // A token the service handed to someone else, or never handed out.
  RealTimeRankManager::gamerankIdx = 1000001;
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestGetTotalRank(ok, fail); }), "error : 403");
  RealTimeRankManager::webServerToken = std::string(32, '0');
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestGetTotalRank(ok, fail); }), "error : 403");

  StandInServices::Reply reply = services->Handle("PUT", "/veltod/get", R"({"token":"wrong"})");
  EXPECT_EQ(reply.body, R"({"error":401})");
  EXPECT_EQ(services->Handle("GET", "/media/../StandInServices.h", "").status, 404);
  EXPECT_EQ(services->Handle("PUT", "/realrank/v1/get", "not json").status, 400);
}

TEST_F(StandInServicesTest, TheHouseAdsShowTheGifThenAfterATapTheMp4) {
  GetEngine().Prefs().SetInt("veltoadcount", 2);
  ASSERT_TRUE(StartTitle());
  auto* ad = VeltoADManager::Manager.Get();
  ASSERT_EQ(ad->AdList().size(), 2u);
  EXPECT_TRUE(house->GetComponent<engine::SdlGifPlayer>()->IsPlaying());
  EXPECT_EQ(house->FindChild("Panel")->FindChild("Title")->GetComponent<engine::Text>()->Content(),
            "Lumen Lines - a puzzle of light");
  // A tap on the panel.
  house->FindChild("Panel")->GetComponent<engine::Button>()->Click();
  ASSERT_EQ(GetEngine().GetDevice().OpenedUrls().size(), 1u);
  EXPECT_EQ(GetEngine().GetDevice().OpenedUrls()[0], "https://store.example.invalid/apps/details?id=com.example.lumen"
                                                     "&fromapp=" + std::string(BuildSettings::HouseAdGameCode));

  // The service leaves out the tapped game: the video comes next.
  ASSERT_TRUE(StartTitle());
  ad = VeltoADManager::Manager.Get();
  ASSERT_EQ(ad->AdList().size(), 1u);
  EXPECT_EQ(ad->AdList()[0].gameCode, "tidal");
  EXPECT_TRUE(house->GetComponent<engine::FfmpegVideoPlayer>()->IsPlaying());
}
