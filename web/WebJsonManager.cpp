/*
 * Runs each request as a coroutine that sends it, waits for the answer, parses the body and ends
 * in a callback. Request picks GET or PUT and starts the coroutine on the live instance. The
 * coroutine itself is static and takes a finished HttpRequest, so another client can run its own
 * request through the same checks. Those come in a fixed order: transport error, empty body,
 * broken JSON, then an error number inside the answer.
 */
#include "web/WebJsonManager.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "web/JsonReader.h"

[[maybe_unused]] static const bool kJoinedStatics = (engine::Statics::Join(&WebJsonManager::ResetForTests), true);

void WebJsonManager::Request(const std::string& url, const std::string& jsonparam, SuccessJson _onSuccess,
                             Failed _onFailed) {
  WebJsonManager* instance = InitInstance();
  // InitInstance gives null once the application has begun to quit; nothing is sent then.
  if (!instance) return;
  if (!jsonparam.empty()) {
    instance->SendReqJson(url, jsonparam, std::move(_onSuccess), std::move(_onFailed));
  } else {
    instance->SendReqJson(url, std::move(_onSuccess), std::move(_onFailed));
  }
}

void WebJsonManager::SendReqJson(const std::string& _url, SuccessJson _onSuccess, Failed _onFailed) {
  StartRoutine(fnRequestReturnJson(engine::HttpRequest{.method = engine::HttpMethod::Get, .url = _url},
                                   std::move(_onSuccess), std::move(_onFailed)));
}

void WebJsonManager::SendReqJson(const std::string& _url, const std::string& _json, SuccessJson _onSuccess,
                                 Failed _onFailed) {
  StartRoutine(fnRequestReturnJson(PutRequest(_url, _json), std::move(_onSuccess), std::move(_onFailed)));
}

engine::HttpRequest WebJsonManager::PutRequest(const std::string& url, const std::string& json) {
  return engine::HttpRequest{.method = engine::HttpMethod::Put,
                             .url = url,
                             .headers = {{"Content-Type", "application/json; charset=UTF-8"}},
                             .body = json};
}

engine::Routine WebJsonManager::fnRequestReturnJson(engine::HttpRequest www, SuccessJson _onSuccess, Failed _onFailed) {
  // The reference is to the coroutine's own copy of the callback, which lives in its frame and so
  // outlasts the wait.
  auto fail = [&](const std::string& text) {
    if (_onFailed) _onFailed(text);
  };
  www.timeoutSeconds = TimeoutSeconds;
  // Copied before www is moved into Send, because the warning below still names the address.
  const std::string url = www.url;
  // The HTTP client logs the failures, a service that cannot be reached once.
  engine::HttpResult answer = co_await engine::Engine::Current().Http().Send(std::move(www));
  if (answer.error) {
    fail(answer.errorText);
    co_return;
  }
  if (answer.body.empty()) {
    fail("nodata");
    co_return;
  }
  engine::Json value;
  try {
    value = JsonReader::GetJsonData(answer.body);
  } catch (const engine::Json::exception& error) {
    // The parser's message quotes what it read last, which may be most of the answer.
    const std::string text = "invalid json: " + JsonReader::Shorten(error.what(), kMaxQuotedCharacters);
    engine::Log::Warning("the answer of " + url + " is refused: " + text);
    fail(text);
    co_return;
  }
  // A missing key or the number 0 counts as success. An error of 403 fails with "error : 403", the
  // text RealTimeRankManager keeps as kTokenRefused.
  if (JsonReader::ContainsKey(value, "error")) {
    int code = JsonReader::ToInt(value, "error");
    if (code != 0) {
      fail("error : " + std::to_string(code));
      co_return;
    }
  }
  if (_onSuccess) _onSuccess(value);
}

void WebJsonManager::ResetForTests() {
  csSingleton::ResetForTests();
  TimeoutSeconds = 30;
}
