/*
 * Turns play events into named custom events and repeats the level events to the app-events SDK.
 * The reporting methods are static and need no instance, but AchievedLevel drops its event until
 * Startup, or someone else, has initialised that SDK. The custom event does not depend on this and
 * is sent either way.
 */
#include "analytics/GlobalAnalyticManager.h"

#include <cstdlib>

#include "analytics/CustomAnalytics.h"
#include "engine/Engine.h"
#include "engine/core/Statics.h"
#include "engine/sdk/AppEvents.h"
#include "engine/sdk/SdkServices.h"

[[maybe_unused]] static const bool kJoinedStatics =
    (engine::Statics::Join(&GlobalAnalyticManager::ResetForTests), true);

void GlobalAnalyticManager::Init() {
  if (Manager) return;
  FindOrMake(engine::Engine::Current().GetScene())->Startup();
}

void GlobalAnalyticManager::Startup() {
  if (m_bInit) return;
  m_bInit = true;
  engine::AppEvents& appEvents = GetEngine().Sdk().AppEvents();
  if (!appEvents.IsInitialized()) appEvents.Initialize();
}

void GlobalAnalyticManager::OnApplicationPause(bool paused) {
  if (paused) return;
  engine::AppEvents& appEvents = GetEngine().Sdk().AppEvents();
  // Coming back before the SDK is initialised reports no activation.
  if (appEvents.IsInitialized()) appEvents.ActivateApp();
}

std::string GlobalAnalyticManager::D4(int32_t number) {
  // Widened first, because the absolute value of the lowest int32_t does not fit in 32 bits.
  const int64_t value = number;
  std::string digits = std::to_string(std::llabs(value));
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

void GlobalAnalyticManager::AchievedLevel(const std::string& level) {
  if (!engine::Engine::HasCurrent()) return;
  engine::AppEvents& appEvents = engine::Engine::Current().Sdk().AppEvents();
  if (!appEvents.IsInitialized()) return;
  appEvents.LogAppEvent(engine::AppEvents::kAchievedLevel, {{engine::AppEvents::kLevelParameter, level}});
}

void GlobalAnalyticManager::SelectRegion(std::string_view regionname) {
  CustomAnalytics::WriteCustom("selectregion", "name", regionname);
}

void GlobalAnalyticManager::ClearRegion(std::string_view regionname, int32_t stagenum) {
  // Stage 7 of region "asia" is sent as "asia_0007" with level "7", while the app-events SDK gets
  // the whole "asia_0007" as its level.
  const std::string subject = std::string(regionname) + "_" + D4(stagenum);
  CustomAnalytics::WriteCustom(subject, "level", std::to_string(stagenum));
  AchievedLevel(subject);
}

void GlobalAnalyticManager::LevelComplete(int32_t stagelevel) {
  const std::string level = std::to_string(stagelevel);
  // Only the event name is padded: level 12 gives "LV_0012", but both services receive the level
  // as "12".
  CustomAnalytics::WriteCustom("LV_" + D4(stagelevel), "level", level);
  AchievedLevel(level);
}

void GlobalAnalyticManager::LevelComplete(std::string_view stagename) {
  const std::string level(stagename);
  // Text is used as it stands, so "12" gives "LV_12" here and not the "LV_0012" of the numeric
  // overload.
  CustomAnalytics::WriteCustom("LV_" + level, "level", level);
  AchievedLevel(level);
}

void GlobalAnalyticManager::ADView(std::string_view adname) { CustomAnalytics::WriteCustom("adview", "name", adname); }
