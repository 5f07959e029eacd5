// The ranking service's contract, run as the game meets it: HTTP requests
// to a service on 127.0.0.1 with its store behind it, the same table of
// requests and answers on each store (an SQLite file in a temporary folder,
// a real redis-server on a free port).
#include <gtest/gtest.h>
#include <httplib.h>

#include <map>
#include <thread>

#include "engine/net/Json.h"
#include "tests/support/EngineFixture.h"
#include "tests/tools/RedisProcess.h"
#include "tests/tools/RunningService.h"

namespace {

constexpr const char* kRankKey = "ZGV2LWtleS0xMjM0NTY3OA==";

// One request of a player (A, B or C) and what its answer must hold.
struct Step {
  const char* what;
  char who;
  const char* endpoint;
  // Members besides encrypt, version and game; "$key", "$uid" and "$token"
  // stand for the game key and the player's id and token.
  std::string request;
  // Members the answer holds, as they must be; "error" at least.
  const char* answer;
};

// Gold is 24 characters of Korean, 72 bytes: the longest name there may be.
const std::string kLongest = [] {
  std::string name;
  for (int i = 0; i < 24; ++i) name += "금";
  return name;
}();

const std::vector<Step> kContract = {
    {"a first join", 'A', "autojoin", R"({"token":"$key","idx":0,"userid":"Traveller"})",
     R"({"error":0,"uid":1000001,"logincount":1})"},
    {"the same id joins again", 'A', "autojoin", R"({"token":"$key","idx":$uid,"userid":"Traveller"})",
     R"({"error":0,"uid":1000001,"logincount":2})"},
    {"an id the service never gave gets a new one", 'B', "autojoin",
     R"({"token":"$key","idx":1000007,"userid":"하은여행자"})", R"({"error":0,"uid":1000002,"logincount":1})"},
    {"a join with the total score", 'C', "autojoin",
     R"({"token":"$key","idx":0,"userid":"","isrank":1,"stage":0,"score":90,"onlymyrank":0})",
     R"({"error":0,"uid":1000003,"myrank":1,"rank":[{"rank":1,"isme":1,"name":"","score":90}]})"},
    {"a total put", 'A', "put", R"({"token":"$token","idx":$uid,"stage":0,"score":300,"onlymyrank":0})",
     R"({"error":0,"myrank":1,"rank":[{"rank":1,"isme":1,"name":"Traveller","score":300},
         {"rank":2,"isme":0,"name":"","score":90}]})"},
    {"a better put goes first", 'B', "put", R"({"token":"$token","idx":$uid,"stage":0,"score":500,"onlymyrank":0})",
     R"({"error":0,"myrank":1,"rank":[{"rank":1,"isme":1,"name":"하은여행자","score":500},
         {"rank":2,"isme":0,"name":"Traveller","score":300},{"rank":3,"isme":0,"name":"","score":90}]})"},
    {"a lower put keeps the best", 'A', "put", R"({"token":"$token","idx":$uid,"stage":0,"score":200,"onlymyrank":1})",
     R"({"error":0,"myrank":2,"rank":[{"rank":2,"isme":1,"name":"Traveller","score":300}]})"},
    {"a tie goes to who joined first", 'C', "put",
     R"({"token":"$token","idx":$uid,"stage":0,"score":300,"onlymyrank":0})",
     R"({"error":0,"myrank":3,"rank":[{"rank":1,"isme":0,"name":"하은여행자","score":500},
         {"rank":2,"isme":0,"name":"Traveller","score":300},{"rank":3,"isme":1,"name":"","score":300}]})"},
    {"a stage's ranking holds who played it", 'A', "put", R"({"token":"$token","idx":$uid,"stage":4,"score":70})",
     R"({"error":0,"myrank":1,"rank":[{"rank":1,"isme":1,"name":"Traveller","score":70}]})"},
    {"no row in a stage not played", 'B', "get", R"({"token":"$token","idx":$uid,"stage":4,"onlymyrank":1})",
     R"({"error":0,"myrank":0,"rank":[]})"},
    {"a get of the total", 'A', "get", R"({"token":"$token","idx":$uid,"stage":0,"onlymyrank":0})",
     R"({"error":0,"myrank":2})"},
    {"the longest name", 'B', "autojoin", (R"({"token":"$key","idx":$uid,"userid":")" + kLongest + R"("})").c_str(),
     R"({"error":0,"uid":1000002,"logincount":2})"},

    {"a wrong game key", 'A', "autojoin", R"({"token":"bm90LXRoZS1rZXktMDAwMDAw","idx":0,"userid":""})",
     R"({"error":401})"},
    {"a token never handed out", 'A', "get", R"({"token":"00000000000000000000000000000000","idx":$uid,"stage":0})",
     R"({"error":403})"},
    {"another player's token", 'A', "get", R"({"token":"$token","idx":1000002,"stage":0})", R"({"error":403})"},
    {"a name one character too long", 'A', "autojoin",
     (R"({"token":"$key","idx":$uid,"userid":"x)" + kLongest + R"("})").c_str(), R"({"error":400})"},
    {"a name with a control character", 'A', "autojoin", R"({"token":"$key","idx":$uid,"userid":"Tom\u0007"})",
     R"({"error":400})"},
    {"a name with markup", 'A', "autojoin", R"({"token":"$key","idx":$uid,"userid":"<b>Tom</b>"})", R"({"error":400})"},
    {"a score above what the game can earn", 'A', "put",
     R"({"token":"$token","idx":$uid,"stage":0,"score":2147483648})", R"({"error":400})"},
    {"a stage score above its blocks", 'A', "put", R"({"token":"$token","idx":$uid,"stage":1,"score":161})",
     R"({"error":400})"},
    {"a negative score", 'A', "put", R"({"token":"$token","idx":$uid,"stage":0,"score":-1})", R"({"error":400})"},
    {"a stage the game does not have", 'A', "get", R"({"token":"$token","idx":$uid,"stage":6})", R"({"error":400})"},
    {"a stage sent as text", 'A', "get", R"({"token":"$token","idx":$uid,"stage":"1"})", R"({"error":400})"},
    {"the highest total is taken", 'A', "put", R"({"token":"$token","idx":$uid,"stage":0,"score":4250,"onlymyrank":1})",
     R"({"error":0,"myrank":1})"},
};

// Whether `want`'s members are in `got` as they stand (arrays whole).
bool Holds(const engine::Json& got, const engine::Json& want) {
  for (auto& [key, value] : want.items())
    if (!got.contains(key) || got[key] != value) return false;
  return true;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

class ServicesContractTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("globelle-contract-" + std::to_string(getpid()) + GetParam());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    if (GetParam() == "redis") redis = std::make_unique<RedisProcess>(dir / "redis");
    store = RankingStore::Open(redis ? redis->Spec() : "sqlite:" + (dir / "ranking.sqlite").string());
  }
  void TearDown() override {
    store.reset();
    redis.reset();
    std::filesystem::remove_all(dir);
  }

  std::filesystem::path dir;
  std::unique_ptr<RedisProcess> redis;
  std::unique_ptr<RankingStore> store;
};

}  // namespace

TEST_P(ServicesContractTest, EveryRequestIsAnsweredAsTheGameExpects) {
  RunningService service(*store);
  httplib::Client client("127.0.0.1", service.Port());
  std::map<char, std::pair<std::string, std::string>> players;  // uid, token
  for (const Step& step : kContract) {
    SCOPED_TRACE(step.what);
    auto& [uid, token] = players[step.who];
    std::string body =
        Replace(Replace(Replace(step.request, "$key", kRankKey), "$uid", uid.empty() ? "0" : uid), "$token", token);
    engine::Json request = engine::Json::parse(body);
    request["encrypt"] = 0;
    request["version"] = 1;
    request["game"] = "globelle-test";
    auto reply = client.Put((std::string("/realrank/v1/") + step.endpoint).c_str(), request.dump(),
                            "application/json; charset=UTF-8");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    engine::Json answer = engine::Json::parse(reply->body);
    EXPECT_TRUE(Holds(answer, engine::Json::parse(step.answer))) << answer.dump();
    if (answer.contains("uid")) uid = std::to_string(answer["uid"].get<int64_t>());
    if (answer.contains("token")) {
      // A new token with every answer.
      EXPECT_NE(answer["token"], token);
      EXPECT_EQ(answer["token"].get<std::string>().size(), 32u);
      token = answer["token"];
    }
  }
}

// A token replaced by a newer one stays good a short while, for requests
// already on their way, then goes; an expired token is unknown.
TEST_P(ServicesContractTest, ReplacedAndExpiredTokensGo) {
  auto now = RankingStore::Clock::now();
  auto exchange = [&](const char* token, auto life, const char* replaced, auto replacedLife) {
    RankingStore::Exchange tokens;
    tokens.uid = 1000001;
    tokens.token = token;
    tokens.tokenUntil = now + life;
    tokens.replaced = replaced;
    tokens.replacedUntil = now + replacedLife;
    tokens.ranking = false;
    store->Answer(tokens);
  };
  exchange("older", std::chrono::hours(1), "", std::chrono::seconds(0));
  exchange("short", std::chrono::milliseconds(30), "", std::chrono::seconds(0));
  EXPECT_EQ(store->TokenOwner("older"), 1000001);
  exchange("newer", std::chrono::hours(1), "older", std::chrono::milliseconds(30));
  EXPECT_EQ(store->TokenOwner("older"), 1000001);
  // Retiring never lengthens a life.
  exchange("newest", std::chrono::hours(1), "short", std::chrono::hours(2));
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(store->TokenOwner("older"), std::nullopt);
  EXPECT_EQ(store->TokenOwner("short"), std::nullopt);
  EXPECT_EQ(store->TokenOwner("never"), std::nullopt);
  EXPECT_EQ(store->TokenOwner("newest"), 1000001);
}

// Ids are never handed out twice: not after a restart, not to an id a client
// makes up.
TEST_P(ServicesContractTest, IdsSurviveARestartAndAreNeverReused) {
  int64_t first = store->Join(0, "Traveller").uid;
  store->PutScores({{first, 0, 120}});
  store = RankingStore::Open(redis ? redis->Spec() : "sqlite:" + (dir / "ranking.sqlite").string());
  RankingStore::Joined again = store->Join(first, "Traveller");
  EXPECT_EQ(again.uid, first);
  EXPECT_EQ(again.logins, 2);
  RankingStore::Exchange mine;
  mine.uid = first;
  mine.onlyMine = true;
  EXPECT_EQ(store->Answer(mine).mine.score, 120);
  int64_t second = store->Join(0, "Sol").uid;
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(store->Join(second + 5, "Jun").uid, second + 1);
}

// With ?replicas=1 a write is answered once the replica has it too: a
// failover to the replica loses nothing answered, and with the replica gone
// nothing is answered as kept.
TEST(RedisReplicaTest, AWriteIsAnsweredOnlyOnceTheReplicaHasIt) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("globelle-replica-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  // The primary sends its first copy at once, not after the usual 5 s for more replicas.
  RedisProcess primary(dir / "primary", ChildProcess::FreePort(), {"--repl-diskless-sync-delay", "0"});
  auto replica = std::make_unique<RedisProcess>(
      dir / "replica", ChildProcess::FreePort(),
      std::vector<std::string>{"--replicaof", "127.0.0.1", std::to_string(primary.Port())});
  auto store = RankingStore::Open(primary.Spec() + "?replicas=1");
  RankingStore::Exchange put;
  put.score = 120;
  put.ranking = false;
  // The replica's first copy of the primary takes a moment.
  for (int i = 0; i < 50 && put.uid == 0; ++i) {
    try {
      put.uid = store->Join(0, "Traveller").uid;
    } catch (const StoreError&) {
    }
  }
  ASSERT_GT(put.uid, 0);
  EXPECT_NO_THROW(store->Answer(put));
  RankingStore::Exchange mine;
  mine.uid = put.uid;
  mine.onlyMine = true;
  EXPECT_EQ(RankingStore::Open(replica->Spec())->Answer(mine).mine.score, 120);

  replica->Stop(true);
  put.score = 130;
  EXPECT_THROW(store->Answer(put), StoreError);
  store.reset();
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Stores, ServicesContractTest, ::testing::Values("sqlite", "redis"),
                         [](const auto& info) { return info.param; });
