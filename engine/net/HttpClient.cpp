/*
 * Carries each request from its checks to its callback. Send lets Open check the address, host and
 * headers and start the transport; a refusal goes straight to Finish, while a started transfer
 * waits in transfers_ until Poll hears its outcome, which Word turns into a result. Finish fills
 * the state shared with the handles and queues the callback, and the end of Poll runs it. So
 * refusals and answers reach the caller by the same path.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <sstream>

#include "engine/core/ErrorBoundary.h"
#include "engine/core/Log.h"
#include "engine/net/HttpTransport.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

namespace {

std::string Lower(std::string text) {
  // Changes only A to Z, whatever the locale, and leaves other bytes alone.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); });
  return text;
}

// Header names are tokens and values single lines: a line break from outside
// input must never add a header or a request of its own.
bool IsSafeHeader(const std::string& name, const std::string& value) {
  if (name.empty() || name.find_first_of(":\r\n \t", 0, 5) != std::string::npos) return false;
  // The length is given because the set contains a zero byte, which would otherwise end the
  // literal.
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

const char* MethodName(HttpMethod method) { return method == HttpMethod::Put ? "PUT" : "GET"; }

// "http://127.0.0.1:8765" of "http://127.0.0.1:8765/veltod/get".
std::string OriginOf(const std::string& url) {
  size_t scheme = url.find("://");
  // The search starts behind "://", or its slashes would end the origin at "http:". Without a path
  // nothing is found and the whole text is returned.
  return url.substr(0, url.find_first_of("/?#", scheme == std::string::npos ? 0 : scheme + 3));
}

}  // namespace

// What outlives Send while the transport works: the id finds the transfer again, the state is
// shared with the handles, and the method, address and time-out serve the messages.
struct HttpClient::Transfer {
  HttpTransport::Id id = 0;
  std::shared_ptr<HttpState> state;
  Callback onDone;
  HttpMethod method = HttpMethod::Get;
  std::string urlText;
  double timeoutSeconds = 0;
};

const HttpResult& HttpHandle::Result() const {
  // Static, so the returned reference stays valid after the call.
  static const HttpResult none{true, "no request", 0, {}};
  return state_ ? state_->result : none;
}

void HttpHandle::Awaiter::await_suspend(Routine::Handle handle) const {
  // The condition holds its own share of the state, so the routine can wait even when every handle
  // is gone.
  WaitUntil([state = state] { return state->done; }).await_suspend(handle);
}

HttpResult HttpHandle::Awaiter::await_resume() const { return HttpHandle(state).Result(); }

HttpClient::HttpClient() : transport_(std::make_unique<HttpTransport>()) {}

HttpClient::~HttpClient() {
  // The transport goes first; the transfers still open are then marked done, and their callbacks
  // are not run.
  transport_.reset();
  for (auto& transfer : transfers_) {
    // A handle kept past the client reads as finished, never as pending.
    transfer->state->result = HttpResult{true, "cancelled: the HTTP client shut down", 0, {}};
    transfer->state->done = true;
  }
}

std::string HttpClient::HostOf(const std::string& url) {
  HttpTransport::Address address;
  if (!HttpTransport::Parse(url, address)) return {};
  std::string scheme = Lower(address.scheme);
  return scheme == "http" || scheme == "https" ? Lower(address.host) : std::string();
}

void HttpClient::SetAllowedHosts(std::vector<std::string> hosts) {
  // Allowed compares exactly, and its callers pass hosts in lower case, so the list must be in
  // lower case too.
  for (std::string& host : hosts) host = Lower(std::move(host));
  allowedHosts_ = std::move(hosts);
}

bool HttpClient::Allowed(const std::string& host) const {
  return allowedHosts_.empty() || std::find(allowedHosts_.begin(), allowedHosts_.end(), host) != allowedHosts_.end();
}

HttpHandle HttpClient::Get(std::string url, HttpHeaders headers, Callback onDone) {
  return Send(HttpRequest{.method = HttpMethod::Get, .url = std::move(url), .headers = std::move(headers)},
              std::move(onDone));
}

HttpHandle HttpClient::Put(std::string url, std::string body, HttpHeaders headers, Callback onDone) {
  return Send(
      HttpRequest{
          .method = HttpMethod::Put, .url = std::move(url), .headers = std::move(headers), .body = std::move(body)},
      std::move(onDone));
}

HttpHandle HttpClient::Send(HttpRequest request, Callback onDone) {
  auto transfer = std::make_unique<Transfer>();
  transfer->id = ++lastId_;
  transfer->state = std::make_shared<HttpState>();
  transfer->onDone = std::move(onDone);
  transfer->method = request.method;
  // Copied, not moved: Open still reads the address from the request.
  transfer->urlText = request.url;
  transfer->timeoutSeconds = request.timeoutSeconds;
  HttpHandle handle(transfer->state);

  std::string refusal = Open(*transfer, request);
  if (!refusal.empty()) {
    // The handle is done before Send returns, but the callback waits in finished_ for a Poll. The
    // transfer itself never enters transfers_.
    Finish(*transfer, HttpResult{true, refusal, 0, {}});
    return handle;
  }
  transfers_.push_back(std::move(transfer));
  return handle;
}

std::string HttpClient::Open(Transfer& transfer, const HttpRequest& request) {
  // The transfer goes to this very reading of the address, so the host
  // checked here is the host contacted.
  HttpTransport::Address address;
  if (!HttpTransport::Parse(request.url, address)) return "refused: not a valid address";
  std::string scheme = Lower(address.scheme);
  if (scheme != "http" && scheme != "https") return "refused: only http and https addresses are allowed";
  std::string host = Lower(address.host);
  if (!Allowed(host)) return "refused: the host " + host + " is not one this game talks to";
  for (const auto& [name, value] : request.headers)
    if (!IsSafeHeader(name, value)) return "refused: the header \"" + name + "\" is not a single name: value line";
  std::string error = transport_->Start(transfer.id, request, address, maxBodyBytes_);
  return error.empty() ? error : "network error: " + error;
}

HttpResult HttpClient::Word(const Transfer& transfer, HttpOutcome outcome) const {
  HttpResult answer;
  answer.status = outcome.status;
  // Empty too when the landing address is not http or https, which a list of named hosts then
  // refuses.
  std::string landedHost = outcome.landedUrl.empty() ? std::string() : HostOf(outcome.landedUrl);
  switch (outcome.kind) {
    case HttpOutcome::Kind::TooLarge:
      answer.errorText = "the answer is larger than " + std::to_string(maxBodyBytes_) + " bytes";
      break;
    case HttpOutcome::Kind::TimedOut: {
      std::ostringstream text;
      // A stream writes 30 as "30", where std::to_string would give "30.000000".
      text << "timeout after " << transfer.timeoutSeconds << " s";
      answer.errorText = text.str();
      break;
    }
    case HttpOutcome::Kind::NetworkError:
      answer.errorText = "network error: " + outcome.networkError;
      break;
    case HttpOutcome::Kind::Answered:
      if (!outcome.landedUrl.empty() && !Allowed(landedHost)) {
        // A platform that follows redirects on its own (the browser): an
        // answer from elsewhere never reaches the game.
        answer.errorText = "refused: redirected to the host " + landedHost + ", not one this game talks to";
        break;
      }
      // Taken before the status is looked at, so a 404 with the reason "Not Found" keeps its body
      // beside the error "HTTP 404 Not Found".
      answer.body = std::move(outcome.body);
      if (answer.status >= 400)
        answer.errorText = "HTTP " + std::to_string(answer.status) + (outcome.reason.empty() ? "" : " " + outcome.reason);
      break;
  }
  // The text alone decides, so each failing case above has to set one.
  answer.error = !answer.errorText.empty();
  return answer;
}

void HttpClient::Poll() {
  if (!transfers_.empty()) {
    transport_->Advance([this](HttpTransport::Id id, HttpOutcome outcome) {
      auto it = std::find_if(transfers_.begin(), transfers_.end(), [id](const auto& t) { return t->id == id; });
      if (it == transfers_.end()) return;
      // Taken out of the list before the erase, which would otherwise destroy the transfer that
      // Word and Finish still need.
      std::unique_ptr<Transfer> transfer = std::move(*it);
      transfers_.erase(it);
      Finish(*transfer, Word(*transfer, std::move(outcome)));
    });
  }

  // Callbacks may start new requests; those are delivered by a later Poll.
  auto due = std::move(finished_);
  // A request refused inside a callback appends to finished_ at once, so the loop below walks a
  // list of its own.
  finished_.clear();
  // Members by name, not a structured binding: clang before 16 (the fuzzing
  // build's) cannot capture one in a lambda.
  for (auto& entry : due) {
    // Calling an empty std::function throws, and requests without a callback are queued here too.
    if (!entry.second) continue;
    ErrorBoundary::Run("an HTTP answer's callback", nullptr, [&entry] { entry.second(entry.first->result); });
  }
}

void HttpClient::Finish(Transfer& transfer, HttpResult result) {
  // The address may be logged, the body never: it carries access tokens.
  if (result.error && result.status == 0) {
    // Nothing answered (refused, unreachable, timed out).
    std::string origin = OriginOf(transfer.urlText);
    // The insert succeeds only the first time, so a second failure at the same origin stays
    // silent, even for another path.
    if (unreachable_.insert(origin).second)
      Log::Warning("web service " + origin + " cannot be reached (" + result.errorText +
                   "); the game goes on without it");
  } else if (result.error) {
    Log::Warning(std::string("HTTP ") + MethodName(transfer.method) + " " + transfer.urlText +
                 " failed: " + result.errorText);
  }
  // The result is written before done is set, since handles take done as the sign that it can be
  // read.
  transfer.state->result = std::move(result);
  transfer.state->done = true;
  finished_.emplace_back(transfer.state, std::move(transfer.onDone));
}

}  // namespace engine
