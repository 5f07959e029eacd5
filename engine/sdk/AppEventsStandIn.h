// The app-events SDK on this machine: initialised at once; its start, each
// activation and each event become lines of the analytics log, service
// "app-events". Like the real SDK it drops what comes before Initialize.
#pragma once

#include "engine/sdk/AppEvents.h"

namespace engine {

class AnalyticsLog;

class AppEventsStandIn : public AppEvents {
 public:
  static constexpr const char* kService = "app-events";
  static constexpr const char* kInitializeEvent = "initialize";
  static constexpr const char* kActivateEvent = "activate_app";

  explicit AppEventsStandIn(AnalyticsLog& log) : log_(log) {}
  bool IsInitialized() const override { return initialized_; }
  void Initialize() override;
  void ActivateApp() override;
  void LogAppEvent(std::string_view name, const Parameters& parameters) override;

 private:
  // False, with a log line, before Initialize.
  bool Ready(std::string_view what) const;

  AnalyticsLog& log_;
  bool initialized_ = false;
};

}  // namespace engine
