// Asynchronous HTTP (GET and PUT) that never blocks a frame: transfers run
// in the platform's transport (HttpTransport: libcurl on the desktop, the
// browser's fetch in a page) and advance once per frame in Poll(), and their results
// reach the game on the main thread, as a callback during Poll() or as the
// value of `co_await handle` in a routine:
//
//   HttpResult answer = co_await Engine::Current().Http().Get(url);
//   if (answer.error) Log::Warning(answer.errorText);
//
// Only http and https addresses are accepted, and only hosts the build names
// (SetAllowedHosts); anything else fails at once without touching the
// network, through the same callback and co_await path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class HttpTransport;
struct HttpOutcome;

enum class HttpMethod { Get, Put };

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// Every member has an initializer, so a request may name only what it needs:
// HttpRequest{.method = HttpMethod::Put, .url = url, .body = text}.
struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url{};
  HttpHeaders headers{};
  // Sent as is (UTF-8 text) with PUT. Never logged: it carries access tokens.
  std::string body{};
  // The whole transfer, from connecting to the last byte; 0 means no limit.
  double timeoutSeconds = 30;
};

struct HttpResult {
  // A refused address, a network error, a time-out or an HTTP status >= 400.
  bool error = false;
  // Why, e.g. "HTTP 500 Internal Server Error" or "timeout after 30 s".
  std::string errorText{};
  // The answer's HTTP status; 0 when none arrived.
  long status = 0;
  // The answer's body, kept for HTTP errors too.
  std::string body{};
};

// What a handle and the client share: written by the client, read by handles.
struct HttpState {
  bool done = false;
  HttpResult result;
};

// One request; copies refer to the same request.
class HttpHandle {
 public:
  HttpHandle() = default;
  // Made by HttpClient, which writes the state this handle reads.
  explicit HttpHandle(std::shared_ptr<const HttpState> state) : state_(std::move(state)) {}

  bool Done() const { return !state_ || state_->done; }
  // The result once Done(); an empty handle answers an error "no request".
  const HttpResult& Result() const;

  // co_await resumes the routine in the first routine step after the
  // transfer is done, with its result.
  struct Awaiter {
    std::shared_ptr<const HttpState> state;
    bool await_ready() const noexcept { return !state || state->done; }
    void await_suspend(Routine::Handle handle) const;
    HttpResult await_resume() const;
  };
  Awaiter operator co_await() const { return Awaiter{state_}; }

 private:
  std::shared_ptr<const HttpState> state_;
};

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResult&)>;

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts a request; onDone, when given, runs during a later Poll(), never
  // inside Send, so the caller's own code after Send always runs first.
  // onDone belongs to no component and is not cancelled with one: a caller
  // that may be destroyed first awaits the handle in a routine (which stops
  // with its component) or checks an ObjectRef to itself in onDone.
  HttpHandle Send(HttpRequest request, Callback onDone = {});
  // Send with the method filled in and the default time-out.
  HttpHandle Get(std::string url, HttpHeaders headers = {}, Callback onDone = {});
  HttpHandle Put(std::string url, std::string body, HttpHeaders headers = {}, Callback onDone = {});

  // The host an http(s) address names, in lower case, as a request to it
  // would contact it; empty for anything else.
  static std::string HostOf(const std::string& url);

  // Restricts requests to these host names (any port, letter case ignored);
  // an empty list allows every host.
  void SetAllowedHosts(std::vector<std::string> hosts);

  // The largest answer body taken; a larger one ends the request with an
  // error ("the answer is larger than N bytes") and no body, so that no
  // answer from outside can fill the memory.
  static constexpr size_t kDefaultMaxBodyBytes = 16 * 1024 * 1024;
  void SetMaxBodyBytes(size_t bytes) { maxBodyBytes_ = bytes; }

  // Advances every transfer without waiting, then delivers the finished ones.
  void Poll();

 private:
  struct Transfer;
  // Checks the request and starts it in the transport; the reason it may not
  // go out (or could not), or empty when it went.
  std::string Open(Transfer& transfer, const HttpRequest& request);
  bool Allowed(const std::string& host) const;
  // The result of a transfer as the transport saw it end.
  HttpResult Word(const Transfer& transfer, HttpOutcome outcome) const;
  // Records the result and queues the callback for delivery.
  void Finish(Transfer& transfer, HttpResult result);

  std::unique_ptr<HttpTransport> transport_;
  uint64_t lastId_ = 0;
  std::vector<std::unique_ptr<Transfer>> transfers_;
  // Finished requests whose callbacks the next Poll() runs.
  std::vector<std::pair<std::shared_ptr<HttpState>, Callback>> finished_;
  std::vector<std::string> allowedHosts_;
  size_t maxBodyBytes_ = kDefaultMaxBodyBytes;
  // Origins where nothing answered: a player without a connection, or
  // without the service, gets one line about each, not one per request.
  std::set<std::string> unreachable_;
};

}  // namespace engine
