/*
 * Fills in the usage analytics options and starts that SDK through the manager instance. Init does
 * nothing once Manager is set, and that is the only guard here: Startup keeps no flag, so calling
 * it directly starts the SDK again.
 */
#include "analytics/EventLogMgr.h"

#include "engine/Engine.h"
#include "engine/core/Statics.h"
#include "engine/sdk/SdkServices.h"
#include "engine/sdk/UsageAnalytics.h"
#include "records/GameDefine.h"
#include "settings/BuildSettings.h"

[[maybe_unused]] static const bool kJoinedStatics = (engine::Statics::Join(&EventLogMgr::ResetForTests), true);

std::string EventLogMgr::EVENTLOG_API_KEY = BuildSettings::EventLogApiKey;

void EventLogMgr::Init() {
  if (Manager) return;
  FindOrMake(engine::Engine::Current().GetScene())->Startup();
}

void EventLogMgr::Startup() {
  engine::UsageAnalytics::Options options;
  options.crashReporting = true;
  options.logging = true;
  options.logLevel = engine::UsageAnalytics::LogLevel::Verbose;
  options.appVersion = std::string(GameDefine::Version);
  options.apiKey = EVENTLOG_API_KEY;
  GetEngine().Sdk().UsageAnalytics().Start(options);
}

void EventLogMgr::ResetForTests() {
  // Puts the build setting back, so a key changed by one test does not reach the next.
  EVENTLOG_API_KEY = BuildSettings::EventLogApiKey;
  Manager.Reset();
}
