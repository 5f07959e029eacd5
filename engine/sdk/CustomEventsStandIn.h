// The custom-event service on this machine: each event becomes a line of
// the analytics log, service "custom-events".
#pragma once

#include "engine/sdk/CustomEvents.h"

namespace engine {

class AnalyticsLog;

class CustomEventsStandIn : public CustomEvents {
 public:
  static constexpr const char* kService = "custom-events";

  explicit CustomEventsStandIn(AnalyticsLog& log) : log_(log) {}
  void CustomEvent(std::string_view name, std::string_view parameter, std::string_view value) override;

 private:
  AnalyticsLog& log_;
};

}  // namespace engine
