/*
 * Drives the engine's HTTP client against a small server run by the test itself and checks the
 * results it hands back. The fixture registers the server's replies, starts it and collects the
 * engine's log lines. A request goes out through Send or a routine's co_await, and frames then run
 * until its answer shows up, since callbacks are delivered by a frame. The server's list of
 * received requests shows what really went over the wire, and in the refusal test that nothing
 * did.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LocalHttpServer.h"

using namespace engine;
using testing_support::LocalHttpServer;

namespace {

class HttpClientTest : public testing_support::EngineFixture {
 protected:
  struct Host : Component {};

  void SetUp() override {
    EngineFixture::SetUp();
    server_.On("/echo", [](const LocalHttpServer::Request&) { return LocalHttpServer::Reply{200, "안녕, \"world\""}; });
    server_.On("/fail", [](const LocalHttpServer::Request&) {
      return LocalHttpServer::Reply{500, R"({"error":"boom"})", "application/json"};
    });
    server_.On("/slow", [](const LocalHttpServer::Request&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      return LocalHttpServer::Reply{200, "late"};
    });
    // "/sized/N" answers N bytes.
    server_.On(R"(/sized/\d+)", [](const LocalHttpServer::Request& request) {
      // The first 7 characters are "/sized/", so "/sized/100001" answers 100001 bytes. The \d+ in
      // the pattern leaves std::stoul at least one digit to read.
      return LocalHttpServer::Reply{200, std::string(std::stoul(request.path.substr(7)), 'x')};
    });
    server_.Start();
    Log::SetEcho(false);
    Log::SetListener([this](Log::Level, std::string_view line) { logged_.emplace_back(line); });
  }
  void TearDown() override {
    // The listener holds this fixture's address, so it must be gone before logged_ is destroyed.
    Log::SetListener({});
    Log::SetEcho(true);
    EngineFixture::TearDown();
  }

  HttpClient& Http() { return GetEngine().Http(); }
  // Transfers take real time: frames run until the predicate holds or a few
  // seconds of wall-clock time have passed.
  bool FramesUntil(const std::function<bool()>& predicate) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The predicate is asked before the clock, so one that already holds returns true without
    // running a frame.
    while (!predicate()) {
      if (std::chrono::steady_clock::now() > end) return false;
      GetEngine().Frame(kDt);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Sends through the callback path and waits for its answer.
  HttpResult Answer(HttpRequest request) {
    std::optional<HttpResult> answer;
    Http().Send(std::move(request), [&](const HttpResult& r) { answer = r; });
    EXPECT_FALSE(answer) << "the callback must wait for a frame";
    EXPECT_TRUE(FramesUntil([&] { return answer.has_value(); }));
    return answer.value_or(HttpResult{true, "no answer", 0, {}});
  }

  LocalHttpServer server_;
  std::vector<std::string> logged_;
};

}  // namespace

TEST_F(HttpClientTest, GetAndPutReachTheServerWithTheirHeadersAndBody) {
  HttpResult got = Answer({HttpMethod::Get, server_.Url("/echo?q=1"), {{"X-Client", "globelle"}}});
  EXPECT_FALSE(got.error) << got.errorText;
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(got.body, "안녕, \"world\"");

  // Non-ASCII text, escaped quotes and a backslash followed by n must all arrive byte for byte;
  // the server's copy is compared with this string below.
  const std::string body = "{\"name\":\"김\\\"철수\\\"\",\"note\":\"line1\\nline2\"}";
  HttpResult put =
      Answer({HttpMethod::Put, server_.Url("/echo"), {{"Content-Type", "application/json; charset=UTF-8"}}, body});
  EXPECT_FALSE(put.error) << put.errorText;

  auto seen = server_.Received();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].method, "GET");
  // The header went out as "X-Client" but is looked up in lower case, the form in which the server
  // keeps names.
  EXPECT_EQ(seen[0].headers["x-client"], "globelle");
  EXPECT_EQ(seen[1].method, "PUT");
  EXPECT_EQ(seen[1].path, "/echo");
  EXPECT_EQ(seen[1].headers["content-type"], "application/json; charset=UTF-8");
  EXPECT_EQ(seen[1].body, body);
}

TEST_F(HttpClientTest, AnHttpErrorKeepsStatusAndBodyAndTheRequestBodyStaysOutOfTheLog) {
  HttpResult answer = Answer({HttpMethod::Put, server_.Url("/fail"), {}, R"({"token":"secret-token-123"})"});
  EXPECT_TRUE(answer.error);
  EXPECT_EQ(answer.status, 500);
  EXPECT_EQ(answer.errorText, "HTTP 500 Internal Server Error");
  EXPECT_EQ(answer.body, R"({"error":"boom"})");

  std::string log;
  for (const std::string& line : logged_) log += line + "\n";
  // Finding the address proves that the request was logged at all; without this, an empty log
  // would pass the next check.
  EXPECT_NE(log.find(server_.Url("/fail")), std::string::npos) << log;
  EXPECT_EQ(log.find("secret-token-123"), std::string::npos) << log;
}

TEST_F(HttpClientTest, TimeoutsAndNetworkFailuresEndAsErrors) {
  HttpRequest slow{HttpMethod::Get, server_.Url("/slow")};
  // 0.1 s runs out well before the 500 ms that "/slow" sleeps.
  slow.timeoutSeconds = 0.1;
  HttpResult late = Answer(slow);
  EXPECT_TRUE(late.error);
  EXPECT_EQ(late.errorText, "timeout after 0.1 s");

  // Port 1 on this machine has no listener: the connection is refused.
  HttpResult refused = Answer({HttpMethod::Get, "http://127.0.0.1:1/"});
  EXPECT_TRUE(refused.error);
  EXPECT_EQ(refused.status, 0);
  // rfind with position 0 can only match at the start, so this is a prefix test; the rest of the
  // text depends on the system.
  EXPECT_EQ(refused.errorText.rfind("network error: ", 0), 0u) << refused.errorText;
}

// An answer may be no larger than the client's limit (a build setting in the
// game): one byte over and the request fails with a text, its body dropped.
TEST_F(HttpClientTest, AnAnswerOverTheSizeLimitFails) {
  EXPECT_EQ(HttpClient::kDefaultMaxBodyBytes, 16u * 1024 * 1024);
  constexpr size_t kLimit = 100000;
  Http().SetMaxBodyBytes(kLimit);
  // The limit is inclusive: 99999 and 100000 bytes pass, 100001 and 400000 fail.
  for (size_t size : {kLimit - 1, kLimit, kLimit + 1, 4 * kLimit}) {
    SCOPED_TRACE(size);
    HttpResult answer = Answer({HttpMethod::Get, server_.Url("/sized/" + std::to_string(size))});
    if (size <= kLimit) {
      EXPECT_FALSE(answer.error) << answer.errorText;
      EXPECT_EQ(answer.body.size(), size);
    } else {
      EXPECT_TRUE(answer.error);
      EXPECT_EQ(answer.errorText, "the answer is larger than 100000 bytes");
      EXPECT_TRUE(answer.body.empty());
    }
  }
}

TEST_F(HttpClientTest, AddressesOutsideTheAllowedHostsFailAtOnceWithoutTouchingTheNetwork) {
  Http().SetAllowedHosts({"127.0.0.1", "Example.ORG"});
  const std::string port = std::to_string(server_.Port());
  // Hosts are compared as written: localhost reaches the same machine but is not in the list. The
  // next rows fail on their scheme, and the last two go to an allowed host but carry a line break
  // in a header's value or name, which would otherwise add a header of its own.
  const HttpRequest refused[] = {
      {HttpMethod::Get, "http://localhost:" + port + "/echo"},
      {HttpMethod::Get, "http://127.0.0.1@localhost:" + port + "/echo"},  // the host is after the @
      {HttpMethod::Get, "ftp://127.0.0.1:" + port + "/echo"},
      {HttpMethod::Get, "file:///etc/passwd"},
      {HttpMethod::Get, "127.0.0.1 no scheme"},
      {HttpMethod::Put, server_.Url("/echo"), {{"X-Token", "1\r\nX-Admin: yes"}}},
      {HttpMethod::Put, server_.Url("/echo"), {{"X-Admin: yes\r\nX-Token", "1"}}},
  };
  for (const HttpRequest& request : refused) {
    SCOPED_TRACE(request.url);
    bool called = false;
    HttpHandle handle = Http().Send(request, [&](const HttpResult&) { called = true; });
    EXPECT_TRUE(handle.Done());
    EXPECT_TRUE(handle.Result().error);
    EXPECT_EQ(handle.Result().errorText.rfind("refused: ", 0), 0u) << handle.Result().errorText;
    // The handle is finished as soon as Send returns, but the callback still waits for the next
    // frame, just as it does for a real answer.
    EXPECT_FALSE(called);
    GetEngine().Frame(kDt);
    EXPECT_TRUE(called);
  }
  EXPECT_TRUE(server_.Received().empty());

  // An allowed host on any port still goes out.
  EXPECT_FALSE(Answer({HttpMethod::Get, server_.Url("/echo")}).error);
}

TEST_F(HttpClientTest, ARoutineAwaitsTheAnswer) {
  Host* host = GetScene().CreateObject("Host")->AddComponent<Host>();
  std::vector<HttpResult> answers;
  // The coroutine reads its captures through this closure object, so the lambda needs a name that
  // lives until the last answer; a temporary would be gone after the first suspension.
  auto body = [&]() -> Routine {
    answers.push_back(co_await Http().Get(server_.Url("/echo")));
    // A refused request resumes at once, in the same step.
    answers.push_back(co_await Http().Get("ftp://127.0.0.1/"));
    answers.push_back(co_await Http().Put(server_.Url("/fail"), "{}"));
  };
  host->StartRoutine(body());
  EXPECT_TRUE(answers.empty());
  ASSERT_TRUE(FramesUntil([&] { return answers.size() == 3; }));
  EXPECT_FALSE(answers[0].error);
  EXPECT_EQ(answers[0].body, "안녕, \"world\"");
  EXPECT_TRUE(answers[1].error);
  EXPECT_EQ(answers[2].status, 500);
  EXPECT_EQ(answers[2].body, R"({"error":"boom"})");
}
