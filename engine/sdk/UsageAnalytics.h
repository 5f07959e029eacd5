// A usage analytics SDK with crash reporting: the game only starts it. A
// real SDK's adapter and the stand-in implement it.
#pragma once

#include <string>

namespace engine {

class UsageAnalytics {
 public:
  enum class LogLevel { Verbose, Debug, Info, Warning, Error };
  struct Options {
    bool crashReporting = true;
    // The SDK's own logging.
    bool logging = false;
    LogLevel logLevel = LogLevel::Warning;
    std::string appVersion{};
    // The game's key at the service: a secret, never logged or stored.
    std::string apiKey{};
  };

  virtual ~UsageAnalytics() = default;
  // Once per run; later calls are ignored.
  virtual void Start(const Options& options) = 0;
};

}  // namespace engine
