/*
 * Turns the first start into one log entry of its options and refuses later ones with a warning.
 */
#include "engine/sdk/UsageAnalyticsStandIn.h"

#include "engine/core/Log.h"
#include "engine/sdk/AnalyticsLog.h"

namespace engine {

namespace {
const char* LevelName(UsageAnalytics::LogLevel level) {
  switch (level) {
    case UsageAnalytics::LogLevel::Verbose: return "verbose";
    case UsageAnalytics::LogLevel::Debug: return "debug";
    case UsageAnalytics::LogLevel::Info: return "info";
    case UsageAnalytics::LogLevel::Warning: return "warning";
    case UsageAnalytics::LogLevel::Error: return "error";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "warning";
}
}  // namespace

void UsageAnalyticsStandIn::Start(const Options& options) {
  if (started_) {
    Log::Warning("usage analytics: already started; the second start is ignored");
    return;
  }
  // Set before the key is checked: a start without a key still counts, so a second one that brings
  // the key is ignored.
  started_ = true;
  if (options.apiKey.empty()) Log::Warning("usage analytics: started without an API key");
  Json params = Json::object();
  params["crashReporting"] = options.crashReporting;
  params["logging"] = options.logging;
  params["logLevel"] = LevelName(options.logLevel);
  params["appVersion"] = options.appVersion;
  params["apiKeyGiven"] = !options.apiKey.empty();
  // Counted in bytes: a three-letter key logs true and 3, no key false and 0.
  params["apiKeyLength"] = options.apiKey.size();
  log_.Append(kService, kStartEvent, params);
}

}  // namespace engine
