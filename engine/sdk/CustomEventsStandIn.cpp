/*
 * Writes each custom event to the analytics log, its one parameter becoming the single member of
 * the params object.
 */
#include "engine/sdk/CustomEventsStandIn.h"

#include "engine/sdk/AnalyticsLog.h"

namespace engine {

void CustomEventsStandIn::CustomEvent(std::string_view name, std::string_view parameter, std::string_view value) {
  Json params = Json::object();
  params[std::string(parameter)] = std::string(value);
  log_.Append(kService, name, params);
}

}  // namespace engine
