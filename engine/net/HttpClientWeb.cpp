// HttpClient in the browser, on emscripten's fetch (an XMLHttpRequest each),
// with the desktop's contract: the same refusals, limits, time-out and error
// texts, and results delivered only during Poll(). The browser runs the
// transfers between frames and tells us through the callbacks below; Poll()
// turns what they recorded into results.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "engine/core/ErrorBoundary.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

namespace {

// The browser's own reading of an address (the one fetch will contact):
// "scheme:\nhost\nhref" into the buffer, or nothing when it is no absolute
// address. Returns the bytes the answer needs.
EM_JS(int, globelle_parse_url, (const char* url, char* out, int size), {
  var text = "";
  try {
    var parsed = new URL(UTF8ToString(url));
    text = parsed.protocol + "\n" + parsed.hostname + "\n" + parsed.href;
  } catch (e) {
  }
  stringToUTF8(text, out, size);
  return lengthBytesUTF8(text) + 1;
});

// Stops a transfer in flight. emscripten's fetch_close frees the transfer
// without stopping the request, whose answer would then be written into
// freed memory; abort() first makes the request end quietly.
EM_JS(void, globelle_abort_fetch, (unsigned int id), {
  var request = Fetch.xhrs[id - 1];
  if (request) request.abort();
});

// The address the answer came from: the browser follows redirects itself.
EM_JS(int, globelle_response_url, (unsigned int id, char* out, int size), {
  var request = Fetch.xhrs[id - 1];
  var text = request ? request.responseURL : "";
  stringToUTF8(text, out, size);
  return lengthBytesUTF8(text) + 1;
});

struct ParsedUrl {
  std::string scheme, host, href;
};

bool ParseUrl(const std::string& url, ParsedUrl& parsed) {
  std::string text(url.size() * 3 + 64, '\0');
  int needed = globelle_parse_url(url.c_str(), text.data(), int(text.size()));
  if (needed > int(text.size())) {
    text.assign(size_t(needed), '\0');
    globelle_parse_url(url.c_str(), text.data(), int(text.size()));
  }
  text.resize(std::strlen(text.c_str()));
  size_t first = text.find('\n');
  size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
  if (second == std::string::npos) return false;
  parsed.scheme = text.substr(0, first);
  parsed.host = text.substr(first + 1, second - first - 1);
  parsed.href = text.substr(second + 1);
  return true;
}

std::string ResponseUrl(unsigned int id) {
  std::string text(512, '\0');
  int needed = globelle_response_url(id, text.data(), int(text.size()));
  if (needed > int(text.size())) {
    text.assign(size_t(needed), '\0');
    globelle_response_url(id, text.data(), int(text.size()));
  }
  text.resize(std::strlen(text.c_str()));
  return text;
}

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
    if (!fetch) return;
    if (!ended) globelle_abort_fetch(fetch->id);
    emscripten_fetch_close(fetch);
  }

  static void OnEnd(emscripten_fetch_t* fetch) { static_cast<Transfer*>(fetch->userData)->ended = true; }
  // An answer that gives its length, or has grown past the limit, is stopped
  // at the next Poll().
  static void OnProgress(emscripten_fetch_t* fetch) {
    auto* transfer = static_cast<Transfer*>(fetch->userData);
    if (fetch->totalBytes > transfer->maxBody || fetch->dataOffset > transfer->maxBody) transfer->tooLarge = true;
  }

  emscripten_fetch_t* fetch = nullptr;
  std::shared_ptr<HttpState> state;
  Callback onDone;
  HttpMethod method = HttpMethod::Get;
  std::string urlText;
  double timeoutSeconds = 0;
  double deadline = 0;  // emscripten_get_now() milliseconds; 0 means none
  // What the request points at until it ends: fetch keeps no copies.
  std::vector<std::string> headerText;
  std::vector<const char*> headerPointers;
  std::string body;
  size_t maxBody = 0;
  bool ended = false;
  bool tooLarge = false;
};

const HttpResult& HttpHandle::Result() const {
  static const HttpResult none{true, "no request", 0, {}};
  return state_ ? state_->result : none;
}

void HttpHandle::Awaiter::await_suspend(Routine::Handle handle) const {
  WaitUntil([state = state] { return state->done; }).await_suspend(handle);
}

HttpResult HttpHandle::Awaiter::await_resume() const { return HttpHandle(state).Result(); }

HttpClient::HttpClient() : multi_(nullptr) {}

HttpClient::~HttpClient() {
  for (auto& transfer : transfers_) {
    // A handle kept past the client reads as finished, never as pending.
    transfer->state->result = HttpResult{true, "cancelled: the HTTP client shut down", 0, {}};
    transfer->state->done = true;
  }
  transfers_.clear();
}

std::string HttpClient::HostOf(const std::string& url) {
  ParsedUrl parsed;
  if (!ParseUrl(url, parsed)) return {};
  std::string scheme = Lower(parsed.scheme);
  return scheme == "http:" || scheme == "https:" ? Lower(parsed.host) : std::string();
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
  transfers_.push_back(std::move(transfer));
  return handle;
}

std::string HttpClient::Open(Transfer& t, const HttpRequest& request) const {
  ParsedUrl parsed;
  if (!ParseUrl(request.url, parsed)) return "refused: not a valid address";
  std::string scheme = Lower(parsed.scheme);
  if (scheme != "http:" && scheme != "https:") return "refused: only http and https addresses are allowed";
  std::string host = Lower(parsed.host);
  if (!allowedHosts_.empty() && std::find(allowedHosts_.begin(), allowedHosts_.end(), host) == allowedHosts_.end())
    return "refused: the host " + host + " is not one this game talks to";

  for (const auto& [name, value] : request.headers) {
    if (!IsSafeHeader(name, value)) return "refused: the header \"" + name + "\" is not a single name: value line";
    t.headerText.push_back(name);
    t.headerText.push_back(value);
  }
  for (const std::string& text : t.headerText) t.headerPointers.push_back(text.c_str());
  t.headerPointers.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, MethodName(request.method));
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.userData = &t;
  attr.onsuccess = &Transfer::OnEnd;
  attr.onerror = &Transfer::OnEnd;
  attr.onprogress = &Transfer::OnProgress;
  attr.requestHeaders = t.headerPointers.data();
  if (request.method == HttpMethod::Put) {
    t.body = request.body;
    attr.requestData = t.body.data();
    attr.requestDataSize = t.body.size();
  }
  // The time-out is kept here rather than by the browser, so that it ends
  // the request in the same words as on the desktop.
  if (request.timeoutSeconds > 0) t.deadline = emscripten_get_now() + request.timeoutSeconds * 1000;
  // The browser's own reading of the address, the one checked above.
  t.fetch = emscripten_fetch(&attr, parsed.href.c_str());
  if (!t.fetch) return "network error: cannot start a transfer";
  return {};
}

void HttpClient::Poll() {
  double now = emscripten_get_now();
  for (size_t i = 0; i < transfers_.size();) {
    Transfer& transfer = *transfers_[i];
    bool timedOut = !transfer.ended && transfer.deadline > 0 && now >= transfer.deadline;
    if (!transfer.ended && !transfer.tooLarge && !timedOut) {
      ++i;
      continue;
    }
    std::unique_ptr<Transfer> done = std::move(transfers_[i]);
    transfers_.erase(transfers_.begin() + std::ptrdiff_t(i));
    if (!done->ended) {
      globelle_abort_fetch(done->fetch->id);
      done->ended = true;
    }
    emscripten_fetch_t* fetch = done->fetch;

    HttpResult answer;
    answer.status = timedOut ? 0 : fetch->status;
    std::string landed = ResponseUrl(fetch->id);
    std::string landedHost = landed.empty() ? std::string() : HostOf(landed);
    if (done->tooLarge || fetch->numBytes > done->maxBody) {
      answer.errorText = "the answer is larger than " + std::to_string(done->maxBody) + " bytes";
    } else if (timedOut) {
      std::ostringstream text;
      text << "timeout after " << done->timeoutSeconds << " s";
      answer.errorText = text.str();
    } else if (answer.status == 0) {
      // The browser says nothing more of a failed request (no connection, a
      // refused connection and a missing CORS answer all look alike).
      answer.errorText = "network error: the browser got no answer (unreachable, or not allowed by CORS)";
    } else if (!allowedHosts_.empty() && !landedHost.empty() &&
               std::find(allowedHosts_.begin(), allowedHosts_.end(), landedHost) == allowedHosts_.end()) {
      // The browser follows redirects on its own; an answer from elsewhere
      // never reaches the game.
      answer.errorText = "refused: redirected to the host " + landedHost + ", not one this game talks to";
    } else {
      answer.body.assign(fetch->data ? fetch->data : "", fetch->data ? size_t(fetch->numBytes) : 0);
      if (answer.status >= 400)
        answer.errorText = "HTTP " + std::to_string(answer.status) +
                           (fetch->statusText[0] ? std::string(" ") + fetch->statusText : std::string());
    }
    answer.error = !answer.errorText.empty();
    Finish(*done, std::move(answer));
  }

  // Callbacks may start new requests; those are delivered by a later Poll.
  auto due = std::move(finished_);
  finished_.clear();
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
