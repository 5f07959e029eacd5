// globelle-services as a service on the open network meets it: oversized
// bodies, browsers from the game's web origin and from others, clients that
// ask too often, a monitor asking for health and metrics, the log, and the
// program stopped politely or with kill -9 in the middle of a burst of puts.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "engine/net/Json.h"
#include "records/CsvFileLoad.h"
#include "tests/tools/ChildProcess.h"
#include "tests/tools/RedisProcess.h"
#include "tests/tools/RunningService.h"

namespace {

constexpr const char* kJson = "application/json; charset=UTF-8";
const std::string kKey = RunningService::DefaultSettings().rankGameKey;

std::string JoinBody(int64_t idx, const std::string& name = "Traveller") {
  return engine::Json{{"encrypt", 0}, {"version", 1}, {"token", kKey}, {"game", "g"}, {"idx", idx}, {"userid", name}}
      .dump();
}
std::string PutBody(const std::string& token, int64_t idx, int64_t score) {
  return engine::Json{{"encrypt", 0}, {"version", 1}, {"token", token}, {"game", "g"},
                      {"idx", idx},   {"stage", 0},   {"score", score}, {"onlymyrank", 1}}
      .dump();
}
engine::Json Answer(const httplib::Result& reply) {
  return reply ? engine::Json::parse(reply->body, nullptr, false) : engine::Json();
}

class ServicesServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Writing to a service that was killed must fail the write, not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    dir = std::filesystem::temp_directory_path() / ("globelle-server-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    store = RankingStore::Open("sqlite:" + (dir / "ranking.sqlite").string());
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::filesystem::path dir;
  std::unique_ptr<RankingStore> store;
};

}  // namespace

TEST_F(ServicesServerTest, CorsForTheGameOriginOnAnswersPreflightsMediaAndRefusals) {
  ServicesServer::Settings server = RunningService::DefaultServer();
  server.corsOrigins = {"http://127.0.0.1:*", "https://play.example"};
  RunningService service(*store, RunningService::DefaultSettings(), server);
  httplib::Client client("127.0.0.1", service.Port());
  struct Case {
    const char* method;
    std::string path;
    std::string body;
    int status;
  };
  const std::vector<Case> cases = {
      {"OPTIONS", "/realrank/v1/put", "", 204},
      {"PUT", "/realrank/v1/autojoin", JoinBody(0), 200},
      {"GET", "/media/lumen.gif", "", 200},
      {"GET", "/media/missing.gif", "", 404},
      {"PUT", "/realrank/v1/get", std::string(ServicesServer::kMaxBodyBytes + 1, ' '), 413},
  };
  for (const Case& c : cases) {
    for (auto [origin, allowed] : std::vector<std::pair<std::string, bool>>{{"http://127.0.0.1:5173", true},
                                                                            {"https://play.example", true},
                                                                            {"http://127.0.0.1:51x", false},
                                                                            {"https://evil.example", false}}) {
      SCOPED_TRACE(std::string(c.method) + " " + c.path + " from " + origin);
      httplib::Request request;
      request.method = c.method;
      request.path = c.path;
      request.body = c.body;
      request.set_header("Origin", origin);
      request.set_header("Content-Type", kJson);
      auto reply = client.send(request);
      ASSERT_TRUE(reply);
      EXPECT_EQ(reply->status, c.status);
      EXPECT_EQ(reply->get_header_value("Access-Control-Allow-Origin"), allowed ? origin : "");
      if (c.status == 413) {
        EXPECT_EQ(reply->body, R"({"error":413})");
      }
      if (std::string(c.method) == "OPTIONS") {
        EXPECT_EQ(reply->get_header_value("Access-Control-Allow-Headers"), "Content-Type");
      }
    }
  }
}

TEST_F(ServicesServerTest, TooManyRequestsGetTheGamesErrorFormAtOnce) {
  StandInServices::Settings settings = RunningService::DefaultSettings();
  settings.perPlayer = {1, 3};
  ServicesServer::Settings server = RunningService::DefaultServer();
  server.perAddress = {1, 8};
  RunningService service(*store, settings, server);
  httplib::Client client("127.0.0.1", service.Port());
  engine::Json joined = Answer(client.Put("/realrank/v1/autojoin", JoinBody(0), kJson));
  std::string token = joined["token"];
  int64_t uid = joined["uid"];
  // The player's own budget of 3 goes first ...
  std::vector<int> errors;
  for (int i = 0; i < 4; ++i) {
    engine::Json answer = Answer(client.Put("/realrank/v1/put", PutBody(token, uid, i), kJson));
    errors.push_back(answer["error"]);
    if (answer.contains("token")) token = answer["token"];
  }
  EXPECT_EQ(errors, (std::vector<int>{0, 0, 0, 429}));
  // ... then the address's (8, of which 5 are spent), for any request of it.
  errors.clear();
  for (int i = 0; i < 4; ++i)
    errors.push_back(Answer(client.Put("/realrank/v1/autojoin", JoinBody(0), kJson))["error"]);
  EXPECT_EQ(errors, (std::vector<int>{0, 0, 0, 429}));
}

TEST_F(ServicesServerTest, HealthMetricsAndALogWithoutSecrets) {
  auto redis = std::make_unique<RedisProcess>(dir / "redis");
  auto shared = RankingStore::Open(redis->Spec());
  std::FILE* log = std::fopen((dir / "log").c_str(), "w+");
  ServicesServer::Settings server = RunningService::DefaultServer();
  server.log = log;
  {
    RunningService service(*shared, RunningService::DefaultSettings(), server);
    httplib::Client client("127.0.0.1", service.Port());
    EXPECT_EQ(client.Get("/healthz")->status, 200);
    engine::Json joined = Answer(client.Put("/realrank/v1/autojoin", JoinBody(0, "Secretive"), kJson));
    std::string token = joined["token"];
    client.Put("/realrank/v1/put", PutBody(token, joined["uid"], 120), kJson);
    client.Put("/realrank/v1/put", PutBody(token + "0", joined["uid"], 120), kJson);

    // The store goes away: health says so, requests fail in the game's form
    // and count as store errors.
    redis->Stop(true);
    EXPECT_EQ(client.Get("/healthz")->status, 503);
    auto failed = client.Put("/realrank/v1/autojoin", JoinBody(0), kJson);
    EXPECT_EQ(failed->status, 503);
    EXPECT_EQ(failed->body, R"({"error":503})");

    std::string metrics = client.Get("/metrics")->body;
    for (const char* line : {"globelle_requests_total{endpoint=\"autojoin\",result=\"ok\"} 1",
                             "globelle_requests_total{endpoint=\"put\",result=\"ok\"} 1",
                             "globelle_requests_total{endpoint=\"put\",result=\"403\"} 1",
                             "globelle_requests_total{endpoint=\"autojoin\",result=\"503\"} 1",
                             "globelle_request_seconds_bucket{endpoint=\"put\",le=\"+Inf\"} 2",
                             "globelle_request_seconds_count{endpoint=\"autojoin\"} 2",
                             "# TYPE globelle_request_seconds histogram", "globelle_store_errors_total 1"})
      EXPECT_NE(metrics.find(line), std::string::npos) << line << "\n" << metrics;

    // Back with what it had written.
    redis->Start();
    EXPECT_EQ(client.Get("/healthz")->status, 200);
    EXPECT_EQ(Answer(client.Put("/realrank/v1/autojoin", JoinBody(joined["uid"]), kJson))["logincount"], 2);

    std::fflush(log);
    std::ifstream in(dir / "log");
    std::string written{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(written.find("PUT /realrank/v1/put -> 200 ok"), std::string::npos) << written;
    EXPECT_NE(written.find("store error:"), std::string::npos) << written;
    for (const std::string& secret : {token, kKey, std::string("Secretive")})
      EXPECT_EQ(written.find(secret), std::string::npos) << secret << " in the log:\n" << written;
  }
  std::fclose(log);
}

// The program itself: puts from several clients at once, kill -9 in the
// middle, a restart on the same store: every put it acknowledged is there.
// Then SIGTERM: it stops by itself, with the store closed.
class ServicesProgramTest : public ServicesServerTest, public ::testing::WithParamInterface<std::string> {
 protected:
  std::unique_ptr<ChildProcess> Start(const std::string& spec, int port) {
    auto program =
        std::make_unique<ChildProcess>(GLOBELLE_SERVICES_PROGRAM,
                                       std::vector<std::string>{"--store", spec, "--port", std::to_string(port),
                                                                "--stages", RunningService::StageTables().string(),
                                                                "--player-rate", "0", "--address-rate", "0", "--quiet"},
                                       dir / "service.log");
    EXPECT_TRUE(program->WaitFor("listening on")) << program->Output();
    return program;
  }
};

TEST_P(ServicesProgramTest, EveryAcknowledgedPutSurvivesAKillInTheMiddleOfABurst) {
  std::unique_ptr<RedisProcess> redis;
  if (GetParam() == "redis") redis = std::make_unique<RedisProcess>(dir / "redis");
  store.reset();
  std::string spec = redis ? redis->Spec() : "sqlite:" + (dir / "burst.sqlite").string();
  int port = ChildProcess::FreePort();
  auto program = Start(spec, port);

  constexpr int kClients = 6;
  std::mutex mutex;
  std::map<int64_t, int64_t> acknowledged;  // uid -> best score answered with error 0
  std::atomic<int> answered{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c)
    clients.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", port);
      client.set_read_timeout(2, 0);
      engine::Json joined = Answer(client.Put("/realrank/v1/autojoin", JoinBody(0, "p" + std::to_string(c)), kJson));
      if (!joined.contains("token")) return;
      std::string token = joined["token"];
      int64_t uid = joined["uid"];
      for (int64_t score = 1; score <= 4250; ++score) {
        engine::Json answer = Answer(client.Put("/realrank/v1/put", PutBody(token, uid, score), kJson));
        if (!answer.is_object() || answer["error"] != 0) return;
        std::lock_guard lock(mutex);
        acknowledged[uid] = score;
        token = answer["token"];
        ++answered;
      }
    });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (answered < 300 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_GE(answered, 300) << program->Output();
  EXPECT_EQ(program->Stop(SIGKILL), 128 + SIGKILL);
  for (std::thread& client : clients) client.join();
  // With Redis the server goes down hard too, and comes back from its AOF.
  if (redis) {
    redis->Stop(true);
    redis->Start();
  }

  ASSERT_EQ(acknowledged.size(), static_cast<size_t>(kClients));
  store = RankingStore::Open(spec);
  for (auto [uid, score] : acknowledged) {
    RankingStore::Exchange mine;
    mine.uid = uid;
    mine.onlyMine = true;
    EXPECT_GE(store->Answer(mine).mine.score, score) << "player " << uid;
  }
  store.reset();

  program = Start(spec, port);
  auto health = httplib::Client("127.0.0.1", port).Get("/healthz");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  EXPECT_EQ(program->Stop(SIGTERM), 0);
  EXPECT_NE(program->Output().find("globelle-services: stopped"), std::string::npos) << program->Output();
  if (!redis) {
    EXPECT_FALSE(std::filesystem::exists(dir / "burst.sqlite-wal")) << "the store was not closed";
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, ServicesProgramTest, ::testing::Values("sqlite", "redis"),
                         [](const auto& info) { return info.param; });

// The service refuses to start on stage tables it cannot read, rather than
// guessing the scores a game can earn.
TEST(ServicesMaxScoresTest, ComeFromEveryStageOfEveryTable) {
  std::filesystem::path source = GLOBELLE_SOURCE_DIR;
  // 3x3, 10x10 four times; 4x4: the best of stage 1 is the 4x4. The total
  // grows with replays: only the game's counter bounds it.
  EXPECT_EQ(StandInServices::MaxScores(RunningService::StageTables()),
            (std::vector<int64_t>{2147483647, 160, 1000, 1000, 1000, 1000}));
  EXPECT_THROW(StandInServices::MaxScores(source / "tests" / "data" / "assets" / "Csv"), StageTableError);
  EXPECT_THROW(StandInServices::MaxScores(source / "no-such-folder"), StageTableError);
  EXPECT_THROW(StandInServices::MaxScores(source / "tools"), StageTableError);
}

// A second service on a port already served is told so, rather than sharing
// the port with the first and answering some of its clients.
TEST_F(ServicesServerTest, APortAlreadyServedIsRefused) {
  RunningService first(*store);
  ServicesServer second(RunningService::DefaultServer());
  EXPECT_EQ(second.Bind("127.0.0.1", first.Port()), -1);
}
