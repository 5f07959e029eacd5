#include "engine/sdk/SdkServices.h"

#include "engine/sdk/AdNetworkStandIn.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/AnalyticsLog.h"
#include "engine/sdk/AppEventsStandIn.h"
#include "engine/sdk/CustomEventsStandIn.h"
#include "engine/sdk/MobileAdsStandIn.h"
#include "engine/sdk/SdkCallbackQueue.h"
#include "engine/sdk/UsageAnalyticsStandIn.h"

namespace engine {

SdkServices::SdkServices(Scene& scene, const Time& time, const std::filesystem::path& dataDir)
    : adSettings_(AdStandInSettings::FromEnvironment()),
      callbacks_(std::make_unique<SdkCallbackQueue>(time)),
      overlay_(std::make_unique<AdOverlay>(scene, time)),
      adNetwork_(std::make_unique<AdNetworkStandIn>(adSettings_, *overlay_, *callbacks_, time)),
      mobileAds_(std::make_unique<MobileAdsStandIn>(adSettings_, *overlay_, *callbacks_, time)),
      analytics_(std::make_unique<AnalyticsLog>(dataDir)),
      customEvents_(std::make_unique<CustomEventsStandIn>(*analytics_)),
      appEvents_(std::make_unique<AppEventsStandIn>(*analytics_)),
      usageAnalytics_(std::make_unique<UsageAnalyticsStandIn>(*analytics_)) {}

// Defined here because the unique_ptr members need complete types to delete, and the header only
// forward-declares them.
SdkServices::~SdkServices() = default;

AdNetwork& SdkServices::AdNetwork() { return *adNetwork_; }
MobileAds& SdkServices::MobileAds() { return *mobileAds_; }
CustomEvents& SdkServices::CustomEvents() { return *customEvents_; }
AppEvents& SdkServices::AppEvents() { return *appEvents_; }
UsageAnalytics& SdkServices::UsageAnalytics() { return *usageAnalytics_; }

void SdkServices::TakeInput(Input& input) { overlay_->TakeInput(input); }

void SdkServices::Step() {
  // A call posted in frame 7 runs here in frame 8, as does one posted by the steps below.
  callbacks_->Deliver();
  adNetwork_->Step();
  mobileAds_->Step();
  overlay_->Step();
}

}  // namespace engine
