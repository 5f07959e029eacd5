// A unit-identifier-based mobile ad SDK, as the game's mobile ad adapter sees
// it: started once, it makes ad objects (MobileAd) for unit IDs, which load
// and show banner views, interstitials and rewarded ads. A real SDK's adapter
// and the engine's stand-in implement it alike; its notifications arrive on
// the main thread during a frame, never inside the call that caused them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/sdk/MobileAd.h"

namespace engine {

class MobileAds {
 public:
  virtual ~MobileAds() = default;

  // Whether ads pause the app on iOS while they are up.
  virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
  // Starts the SDK; onInitialized runs when it is ready.
  virtual void Initialize(std::function<void()> onInitialized) = 0;

  std::unique_ptr<MobileAd> CreateBannerView(std::string unitId, MobileAd::Size size, MobileAd::Position position) {
    return std::make_unique<MobileAd>(*this, MobileAd::Format::Banner, std::move(unitId), size, position);
  }
  std::unique_ptr<MobileAd> CreateInterstitial(std::string unitId) {
    return std::make_unique<MobileAd>(*this, MobileAd::Format::Interstitial, std::move(unitId), MobileAd::Size{},
                                      MobileAd::Position::Center);
  }
  std::unique_ptr<MobileAd> CreateRewardedAd(std::string unitId) {
    return std::make_unique<MobileAd>(*this, MobileAd::Format::Rewarded, std::move(unitId), MobileAd::Size{},
                                      MobileAd::Position::Center);
  }

  // What the ad objects ask of the SDK (see MobileAd).
  virtual void Load(MobileAd& ad) = 0;
  virtual bool IsLoaded(const MobileAd& ad) const = 0;
  virtual void Show(MobileAd& ad) = 0;
  virtual void Hide(MobileAd& ad) = 0;
  // The ad object is destroyed: forget it, and never call it again.
  virtual void Release(MobileAd& ad) = 0;
};

}  // namespace engine
