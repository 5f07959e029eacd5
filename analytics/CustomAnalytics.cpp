/*
 * Passes one event on to the running engine's custom-event service and drops it silently when
 * there is no engine.
 */
#include "analytics/CustomAnalytics.h"

#include "engine/Engine.h"
#include "engine/sdk/CustomEvents.h"
#include "engine/sdk/SdkServices.h"

void CustomAnalytics::WriteCustom(std::string_view subject, std::string_view name, std::string_view msg) {
  if (!engine::Engine::HasCurrent()) return;
  engine::Engine::Current().Sdk().CustomEvents().CustomEvent(subject, name, msg);
}
