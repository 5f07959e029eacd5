// HttpTransport in the browser, on emscripten's fetch (an XMLHttpRequest
// each). The browser runs the transfers between frames and tells us through
// the callbacks below; Advance turns what they recorded into outcomes.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/net/HttpTransport.h"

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

// A text a JavaScript helper writes into a buffer, given the bytes it needs.
template <class Write>
std::string Read(size_t guess, Write write) {
  std::string text(guess, '\0');
  int needed = write(text.data(), int(text.size()));
  if (needed > int(text.size())) {
    text.assign(size_t(needed), '\0');
    write(text.data(), int(text.size()));
  }
  text.resize(std::strlen(text.c_str()));
  return text;
}

struct Transfer {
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
  // at the next Advance.
  static void OnProgress(emscripten_fetch_t* fetch) {
    auto* transfer = static_cast<Transfer*>(fetch->userData);
    if (fetch->totalBytes > transfer->maxBody || fetch->dataOffset > transfer->maxBody) transfer->tooLarge = true;
  }

  HttpTransport::Id id = 0;
  emscripten_fetch_t* fetch = nullptr;
  double deadline = 0;  // emscripten_get_now() milliseconds; 0 means none
  // What the request points at until it ends: fetch keeps no copies.
  std::vector<std::string> headerText;
  std::vector<const char*> headerPointers;
  std::string body;
  size_t maxBody = 0;
  bool ended = false;
  bool tooLarge = false;
};

}  // namespace

struct HttpTransport::Transfers {
  std::vector<std::unique_ptr<Transfer>> running;
};

HttpTransport::HttpTransport() : transfers_(std::make_unique<Transfers>()) {}

HttpTransport::~HttpTransport() = default;

bool HttpTransport::Parse(const std::string& url, Address& address) {
  std::string text = Read(url.size() * 3 + 64, [&url](char* out, int size) {
    return globelle_parse_url(url.c_str(), out, size);
  });
  size_t first = text.find('\n');
  size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
  if (second == std::string::npos) return false;
  // "https:" as the browser writes it.
  address.scheme = text.substr(0, first);
  if (address.scheme.ends_with(':')) address.scheme.pop_back();
  address.host = text.substr(first + 1, second - first - 1);
  address.href = text.substr(second + 1);
  return true;
}

std::string HttpTransport::Start(Id id, const HttpRequest& request, const Address& address, size_t maxBody) {
  auto t = std::make_unique<Transfer>();
  t->id = id;
  t->maxBody = maxBody;
  for (const auto& [name, value] : request.headers) {
    t->headerText.push_back(name);
    t->headerText.push_back(value);
  }
  for (const std::string& text : t->headerText) t->headerPointers.push_back(text.c_str());
  t->headerPointers.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, request.method == HttpMethod::Put ? "PUT" : "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.userData = t.get();
  attr.onsuccess = &Transfer::OnEnd;
  attr.onerror = &Transfer::OnEnd;
  attr.onprogress = &Transfer::OnProgress;
  attr.requestHeaders = t->headerPointers.data();
  if (request.method == HttpMethod::Put) {
    t->body = request.body;
    attr.requestData = t->body.data();
    attr.requestDataSize = t->body.size();
  }
  // The time-out is kept here rather than by the browser, so that it ends
  // the request in the same words as on the desktop.
  if (request.timeoutSeconds > 0) t->deadline = emscripten_get_now() + request.timeoutSeconds * 1000;
  t->fetch = emscripten_fetch(&attr, address.href.c_str());
  if (!t->fetch) return "cannot start a transfer";
  transfers_->running.push_back(std::move(t));
  return {};
}

void HttpTransport::Advance(const std::function<void(Id, HttpOutcome)>& ended) {
  double now = emscripten_get_now();
  auto& list = transfers_->running;
  for (size_t i = 0; i < list.size();) {
    Transfer& transfer = *list[i];
    bool timedOut = !transfer.ended && transfer.deadline > 0 && now >= transfer.deadline;
    if (!transfer.ended && !transfer.tooLarge && !timedOut) {
      ++i;
      continue;
    }
    std::unique_ptr<Transfer> done = std::move(list[i]);
    list.erase(list.begin() + std::ptrdiff_t(i));
    if (!done->ended) {
      globelle_abort_fetch(done->fetch->id);
      done->ended = true;
    }
    emscripten_fetch_t* fetch = done->fetch;

    HttpOutcome outcome;
    outcome.status = timedOut ? 0 : fetch->status;
    if (done->tooLarge || fetch->numBytes > done->maxBody) {
      outcome.kind = HttpOutcome::Kind::TooLarge;
    } else if (timedOut) {
      outcome.kind = HttpOutcome::Kind::TimedOut;
    } else if (outcome.status == 0) {
      // The browser says nothing more of a failed request (no connection, a
      // refused connection and a missing CORS answer all look alike).
      outcome.kind = HttpOutcome::Kind::NetworkError;
      outcome.networkError = "the browser got no answer (unreachable, or not allowed by CORS)";
    } else {
      outcome.landedUrl = Read(512, [id = fetch->id](char* out, int size) {
        return globelle_response_url(id, out, size);
      });
      outcome.body.assign(fetch->data ? fetch->data : "", fetch->data ? size_t(fetch->numBytes) : 0);
      outcome.reason = fetch->statusText;
    }
    ended(done->id, std::move(outcome));
  }
}

}  // namespace engine
