// An app-events analytics SDK: started once, it hears each return of the
// app to the foreground and events with standard names and parameters. A
// real SDK's adapter and the stand-in implement it.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

class AppEvents {
 public:
  // The SDK's standard "level achieved" event and its level parameter.
  static constexpr const char* kAchievedLevel = "achieved_level";
  static constexpr const char* kLevelParameter = "level";

  using Parameters = std::map<std::string, std::string>;

  virtual ~AppEvents() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Initialize() = 0;
  // The app came (back) to the foreground.
  virtual void ActivateApp() = 0;
  // Events before Initialize are dropped by the SDK.
  virtual void LogAppEvent(std::string_view name, const Parameters& parameters) = 0;
};

}  // namespace engine
