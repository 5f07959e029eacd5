#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>
#include <sstream>

#include "engine/core/ErrorBoundary.h"
#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); });
  return text;
}

// Header names are tokens and values single lines: a line break from outside
// input must never add a header or a request of its own.
bool IsSafeHeader(const std::string& name, const std::string& value) {
  if (name.empty() || name.find_first_of(":\r\n \t", 0, 5) != std::string::npos) return false;
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

std::string CurlText(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return {};
  std::string result = text;
  curl_free(text);
  return result;
}

const char* MethodName(HttpMethod method) { return method == HttpMethod::Put ? "PUT" : "GET"; }

// "http://127.0.0.1:8765" of "http://127.0.0.1:8765/veltod/get".
std::string OriginOf(const std::string& url) {
  size_t scheme = url.find("://");
  return url.substr(0, url.find_first_of("/?#", scheme == std::string::npos ? 0 : scheme + 3));
}

}  // namespace

struct HttpClient::Transfer {
  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    curl_url_cleanup(url);
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    // An answer that says nothing of its length is stopped here, at the limit.
    if (transfer->body.size() + size * count > transfer->maxBody) {
      transfer->tooLarge = true;
      return 0;
    }
    transfer->body.append(data, size * count);
    return size * count;
  }
  // Keeps the reason phrase of the last status line ("HTTP/1.1 500 Internal
  // Server Error"); an interim 100 Continue is replaced by the final one.
  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
      size_t code = line.find(' ');
      size_t phrase = code == std::string_view::npos ? code : line.find(' ', code + 1);
      std::string_view reason = phrase == std::string_view::npos ? std::string_view() : line.substr(phrase + 1);
      while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n' || reason.back() == ' '))
        reason.remove_suffix(1);
      static_cast<Transfer*>(self)->reason = reason;
    }
    return size * count;
  }

  CURL* easy = nullptr;
  CURLU* url = nullptr;
  curl_slist* headers = nullptr;
  std::shared_ptr<HttpState> state;
  Callback onDone;
  HttpMethod method = HttpMethod::Get;
  std::string urlText;
  double timeoutSeconds = 0;
  std::string body;
  size_t maxBody = 0;
  bool tooLarge = false;
  std::string reason;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

const HttpResult& HttpHandle::Result() const {
  static const HttpResult none{true, "no request", 0, {}};
  return state_ ? state_->result : none;
}

void HttpHandle::Awaiter::await_suspend(Routine::Handle handle) const {
  WaitUntil([state = state] { return state->done; }).await_suspend(handle);
}

HttpResult HttpHandle::Awaiter::await_resume() const { return HttpHandle(state).Result(); }

HttpClient::HttpClient() {
  static std::once_flag global;
  std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
  for (auto& transfer : transfers_) {
    curl_multi_remove_handle(multi_, transfer->easy);
    // A handle kept past the client reads as finished, never as pending.
    transfer->state->result = HttpResult{true, "cancelled: the HTTP client shut down", 0, {}};
    transfer->state->done = true;
  }
  transfers_.clear();
  curl_multi_cleanup(multi_);
}

std::string HttpClient::HostOf(const std::string& url) {
  CURLU* parsed = curl_url();
  std::string host;
  if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    std::string scheme = Lower(CurlText(parsed, CURLUPART_SCHEME));
    if (scheme == "http" || scheme == "https") host = Lower(CurlText(parsed, CURLUPART_HOST));
  }
  curl_url_cleanup(parsed);
  return host;
}

void HttpClient::SetAllowedHosts(std::vector<std::string> hosts) {
  for (std::string& host : hosts) host = Lower(std::move(host));
  allowedHosts_ = std::move(hosts);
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
  transfer->state = std::make_shared<HttpState>();
  transfer->onDone = std::move(onDone);
  transfer->method = request.method;
  transfer->urlText = request.url;
  transfer->timeoutSeconds = request.timeoutSeconds;
  transfer->maxBody = maxBodyBytes_;
  HttpHandle handle(transfer->state);

  std::string refusal = Open(*transfer, request);
  if (!refusal.empty()) {
    Finish(*transfer, HttpResult{true, refusal, 0, {}});
    return handle;
  }
  CURLMcode added = curl_multi_add_handle(multi_, transfer->easy);
  if (added != CURLM_OK) {
    Finish(*transfer, HttpResult{true, std::string("network error: ") + curl_multi_strerror(added), 0, {}});
    return handle;
  }
  transfers_.push_back(std::move(transfer));
  return handle;
}

std::string HttpClient::Open(Transfer& t, const HttpRequest& request) const {
  t.url = curl_url();
  if (!t.url || curl_url_set(t.url, CURLUPART_URL, request.url.c_str(), 0) != CURLUE_OK)
    return "refused: not a valid address";
  // The transfer uses this very parse (CURLOPT_CURLU below), so the host
  // checked here is the host contacted.
  std::string scheme = Lower(CurlText(t.url, CURLUPART_SCHEME));
  if (scheme != "http" && scheme != "https") return "refused: only http and https addresses are allowed";
  std::string host = Lower(CurlText(t.url, CURLUPART_HOST));
  if (!allowedHosts_.empty() && std::find(allowedHosts_.begin(), allowedHosts_.end(), host) == allowedHosts_.end())
    return "refused: the host " + host + " is not one this game talks to";

  for (const auto& [name, value] : request.headers) {
    if (!IsSafeHeader(name, value)) return "refused: the header \"" + name + "\" is not a single name: value line";
    // curl sends a header with an empty value only when it ends in ';'.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    t.headers = curl_slist_append(t.headers, line.c_str());
  }
  // No "Expect: 100-continue" round trip before a larger body.
  t.headers = curl_slist_append(t.headers, "Expect:");

  t.easy = curl_easy_init();
  if (!t.easy) return "network error: cannot start a transfer";
  curl_easy_setopt(t.easy, CURLOPT_CURLU, t.url);
  curl_easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headers);
  curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  // An answer that gives its length is refused before its body arrives.
  curl_easy_setopt(t.easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t.maxBody));
  curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(t.easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(t.easy, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(t.easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(t.easy, CURLOPT_PRIVATE, &t);
  if (request.timeoutSeconds > 0)
    curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, std::max(1L, std::lround(request.timeoutSeconds * 1000)));
  if (request.method == HttpMethod::Put) {
    curl_easy_setopt(t.easy, CURLOPT_CUSTOMREQUEST, "PUT");
    curl_easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    curl_easy_setopt(t.easy, CURLOPT_COPYPOSTFIELDS, request.body.data());
  } else {
    curl_easy_setopt(t.easy, CURLOPT_HTTPGET, 1L);
  }
  return {};
}

void HttpClient::Poll() {
  if (!transfers_.empty()) {
    int running = 0;
    CURLMcode code = curl_multi_perform(multi_, &running);
    if (code != CURLM_OK) Log::Error(std::string("HTTP transfers stalled: ") + curl_multi_strerror(code));
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      CURLcode result = message->data.result;
      auto it = std::find_if(transfers_.begin(), transfers_.end(), [easy](const auto& t) { return t->easy == easy; });
      if (it == transfers_.end()) continue;
      std::unique_ptr<Transfer> transfer = std::move(*it);
      transfers_.erase(it);
      curl_multi_remove_handle(multi_, easy);

      HttpResult answer;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &answer.status);
      answer.body = std::move(transfer->body);
      if (transfer->tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        answer.body.clear();
        answer.errorText = "the answer is larger than " + std::to_string(transfer->maxBody) + " bytes";
      } else if (result == CURLE_OPERATION_TIMEDOUT) {
        std::ostringstream text;
        text << "timeout after " << transfer->timeoutSeconds << " s";
        answer.errorText = text.str();
      } else if (result != CURLE_OK) {
        answer.errorText = std::string("network error: ") +
                           (transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(result));
      } else if (answer.status >= 400) {
        answer.errorText =
            "HTTP " + std::to_string(answer.status) + (transfer->reason.empty() ? "" : " " + transfer->reason);
      }
      answer.error = !answer.errorText.empty();
      Finish(*transfer, std::move(answer));
    }
  }

  // Callbacks may start new requests; those are delivered by a later Poll.
  auto due = std::move(finished_);
  finished_.clear();
  // Members by name, not a structured binding: clang before 16 (the fuzzing
  // build's) cannot capture one in a lambda.
  for (auto& entry : due) {
    if (!entry.second) continue;
    ErrorBoundary::Run("an HTTP answer's callback", nullptr, [&entry] { entry.second(entry.first->result); });
  }
}

void HttpClient::Finish(Transfer& transfer, HttpResult result) {
  // The address may be logged, the body never: it carries access tokens.
  if (result.error && result.status == 0) {
    // Nothing answered (refused, unreachable, timed out).
    std::string origin = OriginOf(transfer.urlText);
    if (unreachable_.insert(origin).second)
      Log::Warning("web service " + origin + " cannot be reached (" + result.errorText +
                   "); the game goes on without it");
  } else if (result.error) {
    Log::Warning(std::string("HTTP ") + MethodName(transfer.method) + " " + transfer.urlText +
                 " failed: " + result.errorText);
  }
  transfer.state->result = std::move(result);
  transfer.state->done = true;
  finished_.emplace_back(transfer.state, std::move(transfer.onDone));
}

}  // namespace engine
