// The mobile ad SDK as this machine serves it: ad objects load in game time
// as AdStandInSettings say for their format (ready after some seconds, never,
// no fill, a failure); a loaded banner view is a strip at its position, and
// a shown interstitial or rewarded ad goes on the engine's own ad panel. An
// interstitial can be closed once its countdown ends; a rewarded ad may be
// closed at any time and earns its reward only when closed after its
// countdown. A shown ad is used up: the next one needs a new load.
#pragma once

#include <functional>
#include <map>

#include "engine/sdk/MobileAds.h"

namespace engine {

class AdOverlay;
class SdkCallbackQueue;
class Time;
struct AdFill;
struct AdStandInSettings;

class MobileAdsStandIn : public MobileAds {
 public:
  MobileAdsStandIn(const AdStandInSettings& settings, AdOverlay& overlay, SdkCallbackQueue& callbacks, const Time& time)
      : settings_(settings), overlay_(overlay), callbacks_(callbacks), time_(time) {}

  void SetiOSAppPauseOnBackground(bool pause) override { pauseOnBackground_ = pause; }
  void Initialize(std::function<void()> onInitialized) override;
  void Load(MobileAd& ad) override;
  bool IsLoaded(const MobileAd& ad) const override;
  void Show(MobileAd& ad) override;
  void Hide(MobileAd& ad) override;
  void Release(MobileAd& ad) override;

  bool PauseOnBackground() const { return pauseOnBackground_; }
  bool IsInitialized() const { return initialized_; }

  // Engine side: loads whose time has come run their ad's handlers.
  void Step();

 private:
  enum class State { Idle, Loading, Loaded, Failed, Showing };
  struct Unit {
    State state = State::Idle;
    double loadStartedAt = 0;
    // A banner view is visible unless hidden; it shows once loaded.
    bool visible = true;
  };

  const AdFill& FillOf(MobileAd::Format format) const;
  void ShowBannerStrip(const MobileAd& ad);
  void Open(MobileAd& ad, Unit& unit);

  const AdStandInSettings& settings_;
  AdOverlay& overlay_;
  SdkCallbackQueue& callbacks_;
  const Time& time_;
  bool pauseOnBackground_ = false;
  bool initialized_ = false;
  std::map<const MobileAd*, Unit> units_;
};

}  // namespace engine
