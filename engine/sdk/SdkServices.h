// The platform services this machine has no SDK for, behind the interfaces
// a real SDK adapter would implement: the two ad networks, served on the
// engine's own ad panel (AdOverlay), and the three analytics services,
// written as JSON lines to analytics.jsonl in the data folder. The engine
// owns one and steps it once a frame, after the animators: that is when
// every SDK notification reaches the game. It outlives the scene, so the
// ad objects that game components keep may be destroyed with them.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/sdk/AdStandInSettings.h"

namespace engine {

class AdNetwork;
class AdNetworkStandIn;
class AdOverlay;
class AnalyticsLog;
class AppEvents;
class AppEventsStandIn;
class CustomEvents;
class CustomEventsStandIn;
class Input;
class MobileAds;
class MobileAdsStandIn;
class Scene;
class SdkCallbackQueue;
class Time;
class UsageAnalytics;
class UsageAnalyticsStandIn;

class SdkServices {
 public:
  // The ad stand-ins start from GLOBELLE_ADS (see AdStandInSettings).
  SdkServices(Scene& scene, const Time& time, const std::filesystem::path& dataDir);
  ~SdkServices();
  SdkServices(const SdkServices&) = delete;
  SdkServices& operator=(const SdkServices&) = delete;

  engine::AdNetwork& AdNetwork();
  engine::MobileAds& MobileAds();
  engine::CustomEvents& CustomEvents();
  engine::AppEvents& AppEvents();
  engine::UsageAnalytics& UsageAnalytics();

  // How the ad stand-ins answer; a change applies from the next load.
  AdStandInSettings& AdSettings() { return adSettings_; }
  AdOverlay& Overlay() { return *overlay_; }
  // Where the analytics services write (Flush it to read the file).
  AnalyticsLog& Analytics() { return *analytics_; }

  // Engine side, right after the UI's pointer events: a full-screen ad takes the input.
  void TakeInput(Input& input);
  // Engine side: delivers the notifications due and advances loads and countdowns.
  void Step();

 private:
  AdStandInSettings adSettings_;
  std::unique_ptr<SdkCallbackQueue> callbacks_;
  std::unique_ptr<AdOverlay> overlay_;
  std::unique_ptr<AdNetworkStandIn> adNetwork_;
  std::unique_ptr<MobileAdsStandIn> mobileAds_;
  std::unique_ptr<AnalyticsLog> analytics_;
  std::unique_ptr<CustomEventsStandIn> customEvents_;
  std::unique_ptr<AppEventsStandIn> appEvents_;
  std::unique_ptr<UsageAnalyticsStandIn> usageAnalytics_;
};

}  // namespace engine
