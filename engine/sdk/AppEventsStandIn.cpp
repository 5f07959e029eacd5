/*
 * Passes app events on to the analytics log once Initialize has run. Ready is the gate both
 * ActivateApp and LogAppEvent go through, and it logs a warning for whatever it turns away.
 */
#include "engine/sdk/AppEventsStandIn.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/sdk/AnalyticsLog.h"

namespace engine {

bool AppEventsStandIn::Ready(std::string_view what) const {
  if (!initialized_) Log::Warning("app events: " + std::string(what) + " before Initialize is dropped");
  return initialized_;
}

void AppEventsStandIn::Initialize() {
  // A repeated call adds no second start line to the log.
  if (initialized_) return;
  initialized_ = true;
  log_.Append(kService, kInitializeEvent, Json::object());
}

void AppEventsStandIn::ActivateApp() {
  if (Ready(kActivateEvent)) log_.Append(kService, kActivateEvent, Json::object());
}

void AppEventsStandIn::LogAppEvent(std::string_view name, const Parameters& parameters) {
  if (!Ready(name)) return;
  Json params = Json::object();
  // Values stay JSON strings, so a level "12" is written with its quotes.
  for (const auto& [key, value] : parameters) params[key] = value;
  log_.Append(kService, name, params);
}

}  // namespace engine
