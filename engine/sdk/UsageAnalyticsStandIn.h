// The usage analytics SDK on this machine: its start becomes one line of the
// analytics log, service "usage-analytics", with its options. The key is a
// secret: the line says only whether one was given and how long it is.
#pragma once

#include "engine/sdk/UsageAnalytics.h"

namespace engine {

class AnalyticsLog;

class UsageAnalyticsStandIn : public UsageAnalytics {
 public:
  static constexpr const char* kService = "usage-analytics";
  static constexpr const char* kStartEvent = "start";

  explicit UsageAnalyticsStandIn(AnalyticsLog& log) : log_(log) {}
  void Start(const Options& options) override;
  bool Started() const { return started_; }

 private:
  AnalyticsLog& log_;
  bool started_ = false;
};

}  // namespace engine
