/*
 * Drives the rank client against a local HTTP server that gives one scripted answer per endpoint,
 * then checks the JSON sent, the token and id kept and the rows read. The client's state is
 * static, so a test can set the id and token directly instead of joining first. The usual order is
 * to initialise, script an answer, then run one request while engine frames are pumped until a
 * callback comes. The last two tests need neither engine nor server: they check how a name is cut
 * and masked for display.
 */
#include "web/RealTimeRankManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "records/SmartPrefs.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ProgressFixture.h"
#include "tests/support/RankServiceAnswers.h"

using engine::Json;
using testing_support::LocalHttpServer;

namespace {

constexpr const char* kKey = "ZGV2LWtleS0xMjM0NTY3OA==";
// Twenty characters, so it passes the client's minimum token length of 16.
constexpr const char* kToken = "tok-0123456789abcdef";

class RealTimeRankManagerTest : public testing_support::ProgressFixture {
 protected:
  // The listener goes in after the base set-up, so lines logged by that set-up are not in logged.
  void SetUp() override {
    ProgressFixture::SetUp();
    engine::Log::SetEcho(false);
    engine::Log::SetListener([this](engine::Log::Level, std::string_view line) { logged.emplace_back(line); });
  }
  // The listener captures this, so it has to be gone before the fixture is destroyed. Removing it
  // first also keeps lines from the base tear-down out of logged.
  void TearDown() override {
    engine::Log::SetListener({});
    engine::Log::SetEcho(true);
    ProgressFixture::TearDown();
  }

  void Answer(const std::string& endpoint, const std::string& json) { service.Answer(endpoint, json); }
  // Joining requests carry kKey as their token; the others carry webServerToken. The address is
  // replaced so that requests reach the local server.
  void InitAgainstServer() {
    RealTimeRankManager::Init("globelle-test", kKey);
    RealTimeRankManager::webServerAddress = service.Address();
  }

  // Runs one request to its end; the text of its failure, or "" for a success.
  template <class Start>
  std::string Run(Start start) {
    bool done = false;
    std::string failure;
    // An empty failure text becomes "?", since Run's "" means success and the two would look
    // alike.
    start([&] { done = true; }, [&](const std::string& text) { done = true, failure = text.empty() ? "?" : text; });
    // The limit is wall time, not game time, because the transfer runs in real time however fast
    // frames go by.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done && std::chrono::steady_clock::now() < end) {
      GetEngine().Frame(kDt);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A request that never answers is caught here; the "" returned after it would otherwise pass
    // for a success.
    EXPECT_TRUE(done);
    return failure;
  }
  // Needs at least one request received, as back() has no meaning on an empty list.
  Json LastBody() const { return Json::parse(server.Received().back().body); }
  // Compares whole lines, so a longer line that merely contains the text does not count.
  bool Logged(const std::string& text) const {
    for (const std::string& line : logged)
      if (line == text) return true;
    return false;
  }

  std::vector<std::string> logged;
  testing_support::RankServiceAnswers service;
  // Refers into service, so it stays declared after it: members are initialised in the order of
  // their declaration.
  LocalHttpServer& server = service.server;
};

}  // namespace

// A refused request still answers: whoever waits for it (the ranking panel
// says "Loading...") hears the failure, with the text of the log line.
TEST_F(RealTimeRankManagerTest, RequestsRefusedBeforeInitAndBeforeJoiningSendNothingAndFail) {
  int successes = 0;
  std::vector<std::string> failures;
  auto success = [&] { ++successes; };
  auto failed = [&](const std::string& text) { failures.push_back(text); };
  // Init has not run in this test yet, which is what these three calls are refused for.
  RealTimeRankManager::RequestAutoJoin(success, failed);
  RealTimeRankManager::RequestAutoJoinWithRank(10, success, failed);
  RealTimeRankManager::RequestGetTotalRank(success, failed);
  EXPECT_TRUE(Logged("Run First Init"));
  // No frame has run since the calls, so each refusal must have called back before its request
  // returned. Three entries for three calls also rule out a doubled callback.
  EXPECT_EQ(failures, std::vector<std::string>(3, "Run First Init"));

  InitAgainstServer();
  logged.clear();
  failures.clear();
  // Init alone is not enough here: there is still no registration, neither id nor token.
  RealTimeRankManager::RequestGetStageRank(3, success, failed);
  RealTimeRankManager::RequestPutTotalRank(100, success, failed);
  EXPECT_TRUE(Logged("Run First RequestAutoJoin"));
  // An id with a token one character short is still not a registration.
  RealTimeRankManager::gamerankIdx = 7;
  RealTimeRankManager::webServerToken = std::string(15, 't');
  RealTimeRankManager::RequestPutStageRank(2, 50, success, failed);
  // Gives a request sent by mistake the time to reach the server or to call back before the counts
  // are checked.
  Frames(10);
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(failures, std::vector<std::string>(3, "Run First RequestAutoJoin"));
  EXPECT_TRUE(server.Received().empty());

  // With id 7 kept, one more character is all that changes: 15 are refused, 16 are sent.
  RealTimeRankManager::webServerToken = std::string(16, 't');
  Answer("put", "{}");
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestPutStageRank(2, 50, ok, fail); }), "");
  // The single request is the one just run, so none of the six refused calls reached the server.
  EXPECT_EQ(server.Received().size(), 1u);
}

TEST_F(RealTimeRankManagerTest, JoiningKeepsTheTokenAndStoresTheIdThatTheNextStartSends) {
  GetEngine().Prefs().SetString("ts_account", "traveller@example.invalid");
  InitAgainstServer();
  EXPECT_EQ(RealTimeRankManager::gamerankIdx, 0);
  // The uid comes as text here and as a number in other tests; both must be read. 90000000001 does
  // not fit in 32 bits, so a narrower id would show as a wrong value below.
  Answer("autojoin", std::string(R"({"error":0,"uid":"90000000001","token":")") + kToken + R"(","logincount":3})");
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestAutoJoin(ok, fail); }), "");
  EXPECT_EQ(server.Received().back().method, "PUT");
  EXPECT_EQ(server.Received().back().path, "/realrank/v1/autojoin");
  // Compared as text, which also fixes the order of the members. The idx of 0 stands for a player
  // without an id yet, and userid is the ts_account pref set above.
  EXPECT_EQ(server.Received().back().body,
            std::string(R"({"encrypt":0,"version":1,"token":")") + kKey +
                R"(","game":"globelle-test","idx":0,"userid":"traveller@example.invalid"})");
  EXPECT_EQ(RealTimeRankManager::webServerToken, kToken);
  EXPECT_EQ(RealTimeRankManager::gamerankIdx, 90000000001LL);
  EXPECT_EQ(SmartPrefs::GetLong("gridx", 0), 90000000001LL);
  EXPECT_EQ(RealTimeRankManager::GetLoginCount(), 3);
  EXPECT_TRUE(RealTimeRankManager::IsJoined());

  // A later answer's token replaces the one kept.
  Answer("get", R"({"token":"tok-replaced-0000000","myrank":12,"rank":[]})");
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestGetStageRank(4, ok, fail); }), "");
  // The request was built before its answer came, so it still carries kToken although the answer
  // has replaced it by now.
  EXPECT_EQ(LastBody().dump(), std::string(R"({"encrypt":0,"version":1,"token":")") + kToken +
                                   R"(","game":"globelle-test","idx":90000000001,"stage":4,"onlymyrank":0})");
  EXPECT_EQ(RealTimeRankManager::webServerToken, "tok-replaced-0000000");
  EXPECT_EQ(RealTimeRankManager::GetUserRank(), 12);

  // Next start: the id comes back from the store, the token does not.
  RealTimeRankManager::ResetForTests();
  GetScene().Destroy(GetScene().Find("RealTimeRankManager"));
  Frames(1);
  InitAgainstServer();
  EXPECT_EQ(RealTimeRankManager::gamerankIdx, 90000000001LL);
  // An id without a token does not count as joined, so the new start has to join again.
  EXPECT_FALSE(RealTimeRankManager::IsJoined());
  RealTimeRankManager::OptionOnlyMyRank = true;
  Answer("autojoin", "{}");
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestAutoJoinWithRank(5120, ok, fail); }), "");
  // A join with a rank adds isrank 1, stage 0 and the score to the plain join's members.
  // OptionOnlyMyRank turns onlymyrank from the 0 of the earlier request into 1.
  EXPECT_EQ(LastBody().dump(), std::string(R"({"encrypt":0,"version":1,"token":")") + kKey +
                                   R"(","game":"globelle-test","idx":90000000001,"userid":"traveller@example.invalid",)"
                                   R"("isrank":1,"stage":0,"score":5120,"onlymyrank":1})");
}

// The service refuses a token it no longer knows (expired after a day,
// or its store lost) with 403: the token is dropped so that the next look
// at the ranking joins again with the kept id instead of failing for good.
TEST_F(RealTimeRankManagerTest, ARefusedTokenIsDroppedAndTheNextRequestJoinsAgain) {
  InitAgainstServer();
  Answer("autojoin", std::string(R"({"uid":41,"token":")") + kToken + R"("})");
  // An ASSERT, since the rest of the test means nothing without a registration to lose.
  ASSERT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestAutoJoin(ok, fail); }), "");
  // Other refusals say nothing about the token.
  Answer("put", R"({"error":405})");
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestPutTotalRank(9, ok, fail); }), "error : 405");
  EXPECT_TRUE(RealTimeRankManager::IsJoined());

  Answer("get", R"({"error":403})");
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestGetTotalRank(ok, fail); }), "error : 403");
  EXPECT_FALSE(RealTimeRankManager::IsJoined());
  // The id outlives the token: only with it can the next join ask for the same player, as idx 41
  // below shows.
  EXPECT_EQ(RealTimeRankManager::gamerankIdx, 41);

  Answer("autojoin", R"({"uid":41,"token":"tok-fresh-0000000000"})");
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestAutoJoinWithRank(9, ok, fail); }), "");
  EXPECT_EQ(LastBody()["idx"], 41);
  // With the token dropped, the join falls back on the key given to Init.
  EXPECT_EQ(LastBody()["token"], kKey);
  EXPECT_TRUE(RealTimeRankManager::IsJoined());
}

TEST_F(RealTimeRankManagerTest, RowsAreReadInOrderAndABrokenRowFailsWithoutTouchingThem) {
  InitAgainstServer();
  // An id and a token of sufficient length are all that joining leaves behind for these requests,
  // so setting both stands in for it.
  RealTimeRankManager::gamerankIdx = 5;
  RealTimeRankManager::webServerToken = kToken;
  // The rows mix the forms a value may take: a score as text too large for 32 bits, as an integer
  // and as a fraction, and isme as a number or a boolean.
  Answer("put", R"({"myrank":2,"rank":[
      {"rank":1,"isme":0,"name":"Traveller","score":"9000000000"},
      {"rank":2,"isme":1,"name":"","score":4200},
      {"rank":3,"isme":false,"name":"Tom","score":10.7}]})");
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestPutTotalRank(4200, ok, fail); }), "");
  EXPECT_EQ(LastBody()["score"], 4200);
  // A total rank travels as stage 0, the same member that a stage rank fills with its number.
  EXPECT_EQ(LastBody()["stage"], 0);
  ASSERT_EQ(RealTimeRankManager::GetRankCount(), 3);
  // Refers to the manager's own list, so the checks after later answers fetch it again.
  const auto& rows = RealTimeRankManager::GetRankList().DataList;
  EXPECT_EQ(rows[0].name, "Trav***");
  EXPECT_EQ(rows[0].score, 9000000000LL);
  EXPECT_TRUE(rows[1].isme);
  // The player's own row with an empty name shows stars instead of the placeholder given to
  // others.
  EXPECT_EQ(rows[1].name, "★★★");
  EXPECT_EQ(rows[2].rank, 3);
  // The fraction is cut off, not rounded: 10.7 gives 10, where rounding would give 11.
  EXPECT_EQ(rows[2].score, 10);

  // An answer without "rank" keeps the rows; one whose row lacks a member
  // fails with a text and changes nothing.
  Answer("get", R"({"myrank":1})");
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestGetTotalRank(ok, fail); }), "");
  EXPECT_EQ(RealTimeRankManager::GetRankCount(), 3);
  // What comes before the rows is still taken: the token, and above all
  // the player's id, which would otherwise never be stored.
  Answer("get", R"({"myrank":9,"token":"tok-taken-anyway-00000","uid":41,"logincount":6,
                    "rank":[{"rank":1,"isme":0,"name":"A","score":1},{"rank":2,"isme":0,"score":1}]})");
  std::string failure = Run([](auto ok, auto fail) { RealTimeRankManager::RequestGetTotalRank(ok, fail); });
  // Rows are counted from 0: the second row, which lacks its name, is row 1. The sound row before
  // it is not taken either, so the three old rows stay.
  EXPECT_TRUE(failure.starts_with("invalid answer: rank row 1")) << failure;
  EXPECT_EQ(RealTimeRankManager::GetRankCount(), 3);
  EXPECT_EQ(RealTimeRankManager::GetRankList().DataList[0].name, "Trav***");
  EXPECT_EQ(RealTimeRankManager::GetUserRank(), 9);
  EXPECT_EQ(RealTimeRankManager::GetLoginCount(), 6);
  EXPECT_EQ(RealTimeRankManager::webServerToken, "tok-taken-anyway-00000");
  EXPECT_EQ(RealTimeRankManager::gamerankIdx, 41);
  EXPECT_EQ(SmartPrefs::GetLong("gridx", 0), 41);

  // The error may also come as text. It ends the reading before the rows, so the empty list beside
  // it does not clear the three that are kept.
  Answer("get", R"({"error":"4","rank":[]})");
  EXPECT_EQ(Run([](auto ok, auto fail) { RealTimeRankManager::RequestGetTotalRank(ok, fail); }), "error : 4");
  EXPECT_EQ(RealTimeRankManager::GetRankCount(), 3);
}

// A name is cut to its column before anything lays it out: a name of a
// million characters once took 3 GB and a frame of 6.6 s to show.
TEST(RankerRecordTest, NamesFromTheServiceAreCutToTheirPlace) {
  const std::string longest(RankerRecord::kNameCharacters, 'W');
  struct Case {
    std::string name;
    bool isme;
    std::string shown;
  };
  // A name of exactly kNameCharacters stays whole. One character more loses two and gains the
  // ellipsis, so what is shown is again kNameCharacters long.
  const std::vector<Case> cases = {
      {longest, true, longest},
      {longest + "W", true, std::string(RankerRecord::kNameCharacters - 1, 'W') + "…"},
      {std::string(1000000, 'W'), true, std::string(RankerRecord::kNameCharacters - 1, 'W') + "…"},
      {[] {
         // Each syllable takes three bytes in UTF-8, so a cut that counted bytes would keep too
         // few of them or split one.
         std::string korean;
         for (int i = 0; i < 100000; ++i) korean += "김";
         return korean;
       }(),
       true,
       [] {
         std::string korean;
         for (size_t i = 0; i + 1 < RankerRecord::kNameCharacters; ++i) korean += "김";
         return korean + "…";
       }()},
      {std::string(1000000, 'W'), false, "WWWW***"},
  };
  for (const Case& c : cases) {
    RankerRecord record;
    record.Set(Json{{"rank", 1}, {"isme", c.isme}, {"name", c.name}, {"score", 1}});
    // Reports the length instead of the name, which may be a million characters long.
    EXPECT_EQ(record.name, c.shown) << c.name.size() << " bytes";
  }
}

// Other players' names keep four UTF-16 units followed by "***" when hiding is on; names of four
// units or fewer stay whole. An empty name gets a placeholder whatever the option says. In "abc😀d"
// the fourth unit is the first half of the emoji, so the cut moves back to three: "abc***".
TEST(RankerRecordTest, NamesAreMaskedByWhoseRowItIsAndTheOption) {
  struct Case {
    const char* name;
    bool isme;
    bool hide;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"Traveller", false, true, "Trav***"},
      {"Tom", false, true, "Tom"},
      {"Anna", false, true, "Anna"},
      {"", false, true, "player***"},
      {"", false, false, "player***"},
      {"", true, true, "★★★"},
      {"Traveller", true, true, "Traveller"},
      {"Traveller", false, false, "Traveller"},
      {"김철수님안녕", false, true, "김철수님***"},
      {"김철수님", false, true, "김철수님"},
      // Characters beyond the basic plane count two units, and are never cut.
      {"😀😀", false, true, "😀😀"},
      {"😀😀x", false, true, "😀😀***"},
      {"😀😀😀", false, true, "😀😀***"},
      {"abc😀d", false, true, "abc***"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RankerRecord::MaskName(c.name, c.isme, c.hide), c.shown) << c.name << " isme " << c.isme;
}
