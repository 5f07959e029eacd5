// HttpTransport on the desktop: libcurl's multi interface, advanced without
// waiting once a frame.
#include "engine/net/HttpTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The text curl_url_get allocates is copied, then freed with curl_free; a part the address lacks
// comes back as an empty string.
std::string CurlText(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return {};
  std::string result = text;
  curl_free(text);
  return result;
}

struct Transfer {
  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  // The easy handle goes first because it still refers to the header list and the parsed address.
  // A transfer added to the multi handle must be removed from it before this runs.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    curl_url_cleanup(url);
  }

  // Returning fewer bytes than were offered makes curl abort the transfer with a write error;
  // tooLarge lets Advance tell that from a real network failure.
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
      // In "HTTP/1.1 500 Internal Server Error" the spaces at 8 and 12 frame the code, so the
      // reason starts at 13. A line without a second space gives an empty reason.
      size_t phrase = code == std::string_view::npos ? code : line.find(' ', code + 1);
      std::string_view reason = phrase == std::string_view::npos ? std::string_view() : line.substr(phrase + 1);
      while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n' || reason.back() == ' '))
        reason.remove_suffix(1);
      // This assignment copies the text: the view points into curl's buffer, which is only valid
      // during the callback.
      static_cast<Transfer*>(self)->reason = reason;
    }
    return size * count;
  }

  HttpTransport::Id id = 0;
  CURL* easy = nullptr;
  CURLU* url = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  size_t maxBody = 0;
  bool tooLarge = false;
  std::string reason;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

}  // namespace

struct HttpTransport::Transfers {
  CURLM* multi = nullptr;
  std::vector<std::unique_ptr<Transfer>> running;
};

HttpTransport::HttpTransport() : transfers_(std::make_unique<Transfers>()) {
  // curl's global set-up runs once per process, however many transports are created.
  static std::once_flag global;
  std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  transfers_->multi = curl_multi_init();
}

HttpTransport::~HttpTransport() {
  // Each easy handle leaves the multi handle before clear() destroys it, and the multi handle is
  // cleaned up last.
  for (auto& transfer : transfers_->running) curl_multi_remove_handle(transfers_->multi, transfer->easy);
  transfers_->running.clear();
  curl_multi_cleanup(transfers_->multi);
}

bool HttpTransport::Parse(const std::string& url, Address& address) {
  CURLU* parsed = curl_url();
  // Without flags curl guesses no scheme, so a text such as "example.com/a" is refused.
  bool ok = parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
  if (ok) {
    address.scheme = CurlText(parsed, CURLUPART_SCHEME);
    address.host = CurlText(parsed, CURLUPART_HOST);
    address.href = CurlText(parsed, CURLUPART_URL);
  }
  curl_url_cleanup(parsed);
  return ok;
}

std::string HttpTransport::Start(Id id, const HttpRequest& request, const Address& address, size_t maxBody) {
  auto t = std::make_unique<Transfer>();
  t->id = id;
  t->maxBody = maxBody;
  // curl reads its own writing of the address back to the same host; the
  // check makes sure, as the host HttpClient allowed must be the one contacted.
  t->url = curl_url();
  // On this and the later early returns, t frees whatever has been set up so far.
  if (!t->url || curl_url_set(t->url, CURLUPART_URL, address.href.c_str(), 0) != CURLUE_OK ||
      CurlText(t->url, CURLUPART_HOST) != address.host)
    return "cannot start a transfer";
  for (const auto& [name, value] : request.headers) {
    // curl sends a header with an empty value only when it ends in ';'.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    t->headers = curl_slist_append(t->headers, line.c_str());
  }
  // No "Expect: 100-continue" round trip before a larger body.
  t->headers = curl_slist_append(t->headers, "Expect:");

  t->easy = curl_easy_init();
  if (!t->easy) return "cannot start a transfer";
  CURL* easy = t->easy;
  curl_easy_setopt(easy, CURLOPT_CURLU, t->url);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps curl from using signals for its time-outs, which would affect the whole process.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  // An answer that gives its length is refused before its body arrives.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBody));
  // curl keeps this raw pointer. It stays valid when t moves into the running list, since only the
  // unique_ptr moves and not the Transfer.
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
  // curl takes 0 as no time-out, so a tiny positive value is raised to 1 ms: 0.0004 s rounds to 0
  // and becomes 1.
  if (request.timeoutSeconds > 0)
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, std::lround(request.timeoutSeconds * 1000)));
  if (request.method == HttpMethod::Put) {
    // Setting post fields makes curl issue a POST; the custom request replaces just the method
    // word with PUT.
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    // Copies the body now, so the request need not outlive Start. The size must be set before
    // this, or curl would measure the body up to its first zero byte.
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.data());
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }
  CURLMcode added = curl_multi_add_handle(transfers_->multi, easy);
  if (added != CURLM_OK) return curl_multi_strerror(added);
  transfers_->running.push_back(std::move(t));
  return {};
}

void HttpTransport::Advance(const std::function<void(Id, HttpOutcome)>& ended) {
  if (transfers_->running.empty()) return;
  int running = 0;
  CURLMcode code = curl_multi_perform(transfers_->multi, &running);
  // A failure here is only logged; transfers that have already ended are still collected below.
  if (code != CURLM_OK) Log::Error(std::string("HTTP transfers stalled: ") + curl_multi_strerror(code));
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(transfers_->multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    // Read before curl_multi_remove_handle, after which the message is no longer valid.
    CURLcode result = message->data.result;
    auto& list = transfers_->running;
    auto it = std::find_if(list.begin(), list.end(), [easy](const auto& t) { return t->easy == easy; });
    if (it == list.end()) continue;
    // Taken out of the list before ended runs, so a callback that calls Start can change the list
    // freely. The transfer itself is freed at the end of this pass.
    std::unique_ptr<Transfer> transfer = std::move(*it);
    list.erase(it);
    curl_multi_remove_handle(transfers_->multi, easy);

    HttpOutcome outcome;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &outcome.status);
    // Tested first, because a body stopped by OnBody arrives as a plain write error and would
    // otherwise be reported as NetworkError.
    if (transfer->tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
      outcome.kind = HttpOutcome::Kind::TooLarge;
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
      outcome.kind = HttpOutcome::Kind::TimedOut;
    } else if (result != CURLE_OK) {
      outcome.kind = HttpOutcome::Kind::NetworkError;
      // The buffer holds curl's detailed message; when curl wrote none, the general text for the
      // code is used.
      outcome.networkError = transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(result);
    } else {
      outcome.body = std::move(transfer->body);
      outcome.reason = std::move(transfer->reason);
    }
    ended(transfer->id, std::move(outcome));
  }
}

}  // namespace engine
