#include "web/RankingPanel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "records/GameDefine.h"
#include "tests/support/GameFixture.h"
#include "tests/support/RankServiceAnswers.h"
#include "text/GlobalTextScriptUI.h"
#include "text/LangManager.h"
#include "web/RealTimeRankManager.h"

using engine::Json;

namespace {

constexpr const char* kToken = "tok-0123456789abcdef";

// The panel as the game scene builds it, against a local ranking service.
class RankingPanelTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine::Log::SetEcho(false);
    RealTimeRankManager::Init("globelle-test", "ZGV2LWtleS0xMjM0NTY3OA==");
    RealTimeRankManager::webServerAddress = service.Address();
    panel = Find("PopUpCanvas/RankingPanel")->GetComponent<RankingPanel>();
  }
  void TearDown() override {
    engine::Log::SetEcho(true);
    GameFixture::TearDown();
  }

  void Answer(const std::string& endpoint, const std::string& json) { service.Answer(endpoint, json); }
  // An answer listing `count` rows, the player's own at rank `mine` (0: none).
  static std::string Ranking(int count, int mine) {
    Json rows = Json::array();
    for (int rank = 1; rank <= count; ++rank)
      rows.push_back({{"rank", rank},
                      {"isme", rank == mine},
                      {"name", "Player" + std::to_string(rank)},
                      {"score", 100000 - rank * 1000}});
    return Json{{"error", 0}, {"token", kToken}, {"uid", 77}, {"myrank", mine}, {"rank", rows}}.dump();
  }
  // Frames in real time until the panel has stopped waiting.
  void WaitForAnswer() {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end && Message() == LangManager::GetString(LangText::Loading)) {
      GetEngine().Frame(kDt);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Frames(1);
  }
  // The shown rows as "rank name score", "*" marking the player's own.
  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    for (const RankingPanel::Row& row : panel->sRows)
      if (row.objRoot->ActiveInHierarchy())
        shown.push_back(row.sRank->Content() + " " + row.sName->Content() + " " + row.sScore->Content() +
                        (row.sBackground->Color() == panel->OwnRowColor ? " *" : ""));
    return shown;
  }
  std::string Message() const {
    auto& object = panel->sMessage->GetGameObject();
    return object.ActiveInHierarchy() ? object.GetComponent<engine::Text>()->Content() : "";
  }
  std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    for (const auto& request : server.Received()) paths.push_back(request.path.substr(13));
    return paths;
  }

  RankingPanel* panel = nullptr;
  testing_support::RankServiceAnswers service;
  testing_support::LocalHttpServer& server = service.server;
};

}  // namespace

TEST_F(RankingPanelTest, OpeningJoinsWithTheScoreAndShowsTheFirstRowsWithThePlayersOwn) {
  GameDefine::TotalScore = 5120;
  Answer("autojoin", Ranking(0, 0));
  Answer("get", Ranking(3, 2));
  // The trophy on the map's score bar, there from the start tap on, opens it.
  Click("Canvas/CategoryView/StartButton");
  Step(0.6);
  Click("RankingButton");
  EXPECT_TRUE(panel->GetGameObject().ActiveSelf());
  EXPECT_EQ(Message(), "Loading...");
  WaitForAnswer();
  EXPECT_EQ(Paths(), (std::vector<std::string>{"autojoin", "get"}));
  Json join = Json::parse(server.Received()[0].body);
  EXPECT_EQ(join["isrank"], 1);
  EXPECT_EQ(join["score"], 5120);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"1 Play*** 99,000", "2 You 98,000 *", "3 Play*** 97,000"}));
  EXPECT_EQ(Message(), "");

  // Joined now: the score goes again with a put; a player further down
  // than the list reaches takes its last line.
  Answer("put", "{}");
  Answer("get", Ranking(40, 31));
  panel->Open();
  WaitForAnswer();
  EXPECT_EQ(Paths(), (std::vector<std::string>{"autojoin", "get", "put", "get"}));
  std::vector<std::string> shown = Shown();
  ASSERT_EQ(shown.size(), panel->sRows.size());
  EXPECT_EQ(shown.front(), "1 Play*** 99,000");
  EXPECT_EQ(shown.back(), "31 You 69,000 *");

  panel->Close();
  EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
}

TEST_F(RankingPanelTest, AnUnreachableServiceOrAnEmptyRankingSaysSoInAFriendlyLine) {
  struct Case {
    std::string address;
    std::string join, get;
    int32_t line;
  };
  const std::vector<Case> cases = {
      // Nothing listens on port 9 of this machine.
      {"http://127.0.0.1:9/realrank/v1/", "", "", LangText::RankingUnreachable},
      {service.Address(), R"({"error":5})", "", LangText::RankingUnreachable},
      {service.Address(), Ranking(0, 0), Ranking(0, 0), LangText::RankingEmpty},
      // 100,000 nested lists, once the end of the game as the panel opened.
      {service.Address(), std::string(100000, '[') + std::string(100000, ']'), "", LangText::RankingUnreachable},
      {service.Address(),
       R"({"error":0,"token":")" + std::string(kToken) + R"(","uid":7,"x":)" + std::string(100000, '[') +
           std::string(100000, ']') + "}",
       Ranking(2, 1), LangText::RankingUnreachable},
      // A token too short for the service's get: the panel once waited forever.
      {service.Address(), R"({"error":0,"token":"short-token","uid":7})", Ranking(2, 1), LangText::RankingUnreachable},
  };
  for (const Case& c : cases) {
    RealTimeRankManager::webServerToken.clear();
    RealTimeRankManager::gamerankIdx = 0;
    RealTimeRankManager::webServerAddress = c.address;
    Answer("autojoin", c.join);
    Answer("get", c.get);
    panel->Open();
    WaitForAnswer();
    EXPECT_EQ(Message(), LangManager::GetString(c.line)) << c.address << " " << c.join.substr(0, 80);
    EXPECT_TRUE(Shown().empty()) << c.join.substr(0, 80);
    panel->Close();
  }
}

// A name of a million characters reaches the panel cut to its column: it
// once took 3 GB and a frame of 6.6 s to lay out.
TEST_F(RankingPanelTest, AMillionCharacterNameShowsCutToItsColumn) {
  Json rows = Json::array({{{"rank", 1}, {"isme", true}, {"name", std::string(1000000, 'W')}, {"score", 10}},
                           {{"rank", 2}, {"isme", false}, {"name", std::string(1000000, 'V')}, {"score", 5}}});
  Answer("autojoin", Json{{"token", kToken}, {"uid", 77}}.dump());
  Answer("get", Json{{"rank", rows}}.dump());
  panel->Open();
  WaitForAnswer();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"1 You 10 *", "2 VVVV*** 5"}));
}

TEST(RankingPanelScoreTest, ScoresAreWrittenWithThousandsSeparators) {
  const std::vector<std::pair<int64_t, std::string>> cases = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {48210, "48,210"},
      {1234567, "1,234,567"},
      {-1234, "-1,234"},
      {LLONG_MIN, "-9,223,372,036,854,775,808"},
  };
  for (const auto& [score, text] : cases) EXPECT_EQ(RankingPanel::FormatScore(score), text) << score;
}
