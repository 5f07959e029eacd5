/*
 * Sends requests through the JSON web client to a local HTTP server and checks which of the two
 * callbacks each one ends in, what it is given and what reaches the log. Tests register their
 * paths, start the server and then ask it for URLs. A request is only begun by the call; the
 * callbacks arrive while engine frames are pumped, and an outcome record counts them. The cases
 * cover plain answers, refusals, broken or deeply nested JSON, slow answers and a port where
 * nobody listens.
 */
#include "web/WebJsonManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LocalHttpServer.h"

using engine::Json;
using testing_support::LocalHttpServer;

namespace {

class WebJsonManagerTest : public testing_support::EngineFixture {
 protected:
  // What one request reported: how often each callback ran, and with what.
  struct Outcome {
    // Counters instead of flags, so that a callback running twice or both callbacks running can be
    // seen.
    int successes = 0;
    int failures = 0;
    Json value;
    std::string failure;
    bool Done() const { return successes + failures > 0; }
  };

  void SetUp() override {
    EngineFixture::SetUp();
    engine::Log::SetEcho(false);
    engine::Log::SetListener([this](engine::Log::Level, std::string_view line) { logged.emplace_back(line); });
  }
  void TearDown() override {
    engine::Log::SetListener({});
    engine::Log::SetEcho(true);
    EngineFixture::TearDown();
  }

  // The callbacks write into outcome by reference, so it must live until the request has ended. An
  // empty json sends a GET, anything else a PUT with that text as its body.
  void Send(Outcome& outcome, const std::string& url, const std::string& json = "") {
    WebJsonManager::Request(
        url, json,
        [&outcome](const Json& value) {
          ++outcome.successes;
          outcome.value = value;
        },
        [&outcome](const std::string& text) {
          ++outcome.failures;
          outcome.failure = text;
        });
  }
  // Transfers take real time: frames run until the outcome or a few seconds.
  int FramesUntilDone(const Outcome& outcome) {
    int frames = 0;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!outcome.Done() && std::chrono::steady_clock::now() < end) {
      GetEngine().Frame(kDt);
      ++frames;
      // Leaves the transfer some real time; without the pause the loop would spin through frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A few more frames: a second callback would show here.
    Frames(3);
    return frames;
  }

  std::vector<std::string> logged;
  // Outlives the engine, whose HTTP client holds its connection open.
  LocalHttpServer server;
};

}  // namespace

TEST_F(WebJsonManagerTest, GetHasNoBodyAndPutCarriesTheJsonWithoutLoggingIt) {
  for (const char* path : {"/list", "/put"})
    server.On(path, [](const LocalHttpServer::Request&) {
      // Puts b before a on purpose: the check on the dump below then shows that the order of the
      // members is kept.
      return LocalHttpServer::Reply{200, R"({"b":1,"a":[2]})", "application/json"};
    });
  server.Start();
  Outcome get, put;
  Send(get, server.Url("/list?x=1"));
  // Checked before any frame runs: the manager and its scene object must exist as soon as Request
  // returns.
  EXPECT_TRUE(WebJsonManager::HasInstance());
  EXPECT_NE(GetScene().Find("WebJsonManager"), nullptr);
  FramesUntilDone(get);
  const std::string body = R"({"version":1,"token":"secret-token-0123456789","name":"김"})";
  Send(put, server.Url("/put"), body);
  FramesUntilDone(put);

  ASSERT_EQ(server.Received().size(), 2u);
  auto first = server.Received()[0], second = server.Received()[1];
  EXPECT_EQ(first.method, "GET");
  // The server reports the path without the query "?x=1" that was sent with it.
  EXPECT_EQ(first.path, "/list");
  EXPECT_EQ(first.body, "");
  EXPECT_EQ(second.method, "PUT");
  EXPECT_EQ(second.path, "/put");
  EXPECT_EQ(second.body, body);
  EXPECT_EQ(second.headers["content-type"], "application/json; charset=UTF-8");

  EXPECT_EQ(get.successes, 1);
  EXPECT_EQ(get.value.dump(), R"({"b":1,"a":[2]})");
  EXPECT_EQ(put.successes, 1);
  // Searches for a part of the token, so a line that quotes just a piece of the body is caught as
  // well.
  for (const std::string& line : logged) EXPECT_EQ(line.find("secret-token"), std::string::npos) << line;
}

TEST_F(WebJsonManagerTest, EachAnswerEndsInExactlyOneCallback) {
  struct Case {
    const char* path;
    int status;
    std::string body;
    // Empty: a success.
    const char* failure;
  };
  // Wraps inner in depth pairs of brackets: nested(2, "7") gives "[[7]]".
  auto nested = [](int depth, const std::string& inner = "") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
  };
  // An error member of 0 or null is a success, as is an answer without one; any other value here
  // fails with that value in the text, whether written as text or number. The HTTP status goes
  // before the body: the 500 fails although its JSON says error 0, and the empty 404 reports its
  // status, not "nodata".
  const std::vector<Case> cases = {
      {"/ok", 200, R"({"error":0,"list":[]})", ""},
      {"/null-error", 200, R"({"error":null})", ""},
      {"/array", 200, R"([1,2])", ""},
      {"/error", 200, R"({"error":"7"})", "error : 7"},
      {"/error-number", 200, R"({"error":-3,"list":[]})", "error : -3"},
      {"/empty", 200, "", "nodata"},
      {"/not-json", 200, "<html>busy</html>", "invalid json: "},
      {"/truncated", 200, R"({"list":[{"game":)", "invalid json: "},
      {"/http-error", 500, R"({"error":0,"list":[]})", "HTTP 500"},
      {"/not-found", 404, "", "HTTP 404"},
      // Nesting is refused past 64 levels, even in a member nobody reads:
      // a 200 KB answer of 100,000 levels once ended the game.
      {"/nested-64", 200, nested(64, "7"), ""},
      {"/nested-65", 200, nested(65), "invalid json: nested deeper than 64"},
      {"/nested-deep", 200, nested(100000), "invalid json: nested deeper than 64"},
      {"/nested-member", 200, R"({"error":0,"list":[],"unread":)" + nested(100000) + "}",
       "invalid json: nested deeper than 64"},
      {"/nested-objects", 200,
       [] {
         std::string text;
         for (int i = 0; i < 100000; ++i) text += R"({"a":)";
         return text + "1" + std::string(100000, '}');
       }(),
       "invalid json: nested deeper than 64"},
      // The parser's own message quotes what it last read: never all of it.
      {"/unended-text", 200, "\"" + std::string(1000000, 'x'), "invalid json: "},
  };
  for (const Case& c : cases)
    server.On(c.path, [c](const LocalHttpServer::Request&) {
      return LocalHttpServer::Reply{c.status, c.body, "application/json"};
    });
  server.Start();
  for (const Case& c : cases) {
    Outcome outcome;
    // Emptied for each case, so the count of log lines below belongs to this request alone.
    logged.clear();
    Send(outcome, server.Url(c.path));
    FramesUntilDone(outcome);
    EXPECT_EQ(outcome.successes + outcome.failures, 1) << c.path;
    if (std::string(c.failure).empty()) {
      EXPECT_EQ(outcome.successes, 1) << c.path << ": " << outcome.failure;
      // Both sides are parsed and dumped, so differences in spacing do not matter.
      EXPECT_EQ(outcome.value.dump(), Json::parse(c.body).dump()) << c.path;
    } else {
      EXPECT_EQ(outcome.failures, 1) << c.path;
      // Compares the beginning only, since the parser's own message follows "invalid json: ".
      EXPECT_TRUE(outcome.failure.starts_with(c.failure)) << c.path << ": " << outcome.failure;
      // Matters most for the unended text: a message quoting all of it would have a million
      // characters.
      EXPECT_LT(outcome.failure.size(), 300u) << c.path;
    }
    // An answer that is not JSON the game reads says so in one short line.
    if (outcome.failure.starts_with("invalid json")) {
      ASSERT_EQ(logged.size(), 1u) << c.path;
      EXPECT_NE(logged[0].find(c.path), std::string::npos) << logged[0];
      EXPECT_NE(logged[0].find(outcome.failure), std::string::npos) << logged[0];
      EXPECT_LT(logged[0].size(), 400u) << c.path;
    }
  }
}

TEST_F(WebJsonManagerTest, FramesGoOnWhileASlowAnswerComesAndATimeOutFails) {
  server.On("/slow", [](const LocalHttpServer::Request&) {
    // Holds back the answer on the server's side while the test goes on running frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return LocalHttpServer::Reply{200, R"({"late":true})", "application/json"};
  });
  server.On("/never", [](const LocalHttpServer::Request&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    return LocalHttpServer::Reply{200, "{}", "application/json"};
  });
  server.Start();

  Outcome slow;
  Send(slow, server.Url("/slow"));
  // Read after Send and before the first frame, so the difference below is game time that passed
  // while waiting.
  double before = GetEngine().GetTime().Now();
  int frames = FramesUntilDone(slow);
  EXPECT_EQ(slow.successes, 1);
  // The answer took 300 ms of wall time; each frame only polled.
  EXPECT_GT(frames, 20);
  EXPECT_GT(GetEngine().GetTime().Now() - before, 20 * kDt);

  // Set after the slow request has ended, since an answer taking 300 ms would race against a limit
  // of 0.3 s. The next answer takes 1.5 s, far beyond it.
  WebJsonManager::TimeoutSeconds = 0.3;
  Outcome late;
  Send(late, server.Url("/never"));
  FramesUntilDone(late);
  EXPECT_EQ(late.failures, 1);
  EXPECT_NE(late.failure.find("timeout"), std::string::npos) << late.failure;
}

TEST_F(WebJsonManagerTest, AnUnreachableServiceIsLoggedOnceAndEveryRequestFails) {
  int closedPort;
  {
    // Started just to learn a port that was free; when the scope ends the server is gone and
    // nothing listens there.
    LocalHttpServer gone;
    gone.Start();
    closedPort = gone.Port();
  }
  const std::string url = "http://127.0.0.1:" + std::to_string(closedPort) + "/veltod/get";
  Outcome first, second;
  // Both requests are begun before a frame runs, so the second cannot rely on the first having
  // failed already.
  Send(first, url, "{}");
  Send(second, url, "{}");
  FramesUntilDone(first);
  FramesUntilDone(second);
  EXPECT_EQ(first.failures, 1);
  EXPECT_EQ(second.failures, 1);
  // One line about it in all, not one per request or per layer.
  std::vector<std::string> lines;
  // Picks the lines naming this address and port, whichever layer wrote them.
  for (const std::string& line : logged)
    if (line.find("127.0.0.1:" + std::to_string(closedPort)) != std::string::npos) lines.push_back(line);
  ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
  EXPECT_NE(lines[0].find("cannot be reached"), std::string::npos) << lines[0];
}
