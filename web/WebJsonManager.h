// One JSON exchange with a web service: a GET, or a PUT carrying a JSON
// text, answered on the main thread without ever holding up a frame. Exactly
// one of the two callbacks runs per request: cbSuccessJson with the parsed
// answer, or cbFailed with a text ("nodata", "error : N", "invalid json: …"
// or the HTTP client's own error text).
#pragma once

#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Json.h"
#include "web/csSingleton.h"

class WebJsonManager : public csSingleton<WebJsonManager> {
 public:
  static constexpr const char* kManagerName = "WebJsonManager";
  using SuccessJson = std::function<void(const engine::Json& jsondata)>;
  using Failed = std::function<void(const std::string& errormessage)>;

  // The most of a parser's message about a broken answer that a failure text quotes.
  static constexpr size_t kMaxQuotedCharacters = 200;
  // A request that never finishes ends as a time-out after this long.
  static inline double TimeoutSeconds = 30;

  // A PUT of jsonparam when it is given (not empty), else a GET; on the
  // live instance, made on this call if need be.
  static void Request(const std::string& url, const std::string& jsonparam, SuccessJson _onSuccess, Failed _onFailed);
  void SendReqJson(const std::string& _url, SuccessJson _onSuccess, Failed _onFailed);
  void SendReqJson(const std::string& _url, const std::string& _json, SuccessJson _onSuccess, Failed _onFailed);

  // The PUT every JSON service of the game takes: the body as UTF-8 JSON.
  static engine::HttpRequest PutRequest(const std::string& url, const std::string& json);
  // Sends www, waits for its answer and reports it through one callback;
  // the ranking client runs its answers through this too.
  static engine::Routine fnRequestReturnJson(engine::HttpRequest www, SuccessJson _onSuccess, Failed _onFailed);

  static void ResetForTests();
};
