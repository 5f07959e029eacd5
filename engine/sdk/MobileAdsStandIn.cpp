/*
 * Keeps a small state machine for each ad object in units_, under the object's address. Load
 * records a start time, Step later turns the load into Loaded or Failed and runs the handler, and
 * Show hands a loaded ad to the shared overlay. A banner stays Loaded while on screen and relies
 * on its visible flag; the full-screen formats move to Showing and return to Idle when their panel
 * closes. Release removes what is held under the address before the object goes away.
 */
#include "engine/sdk/MobileAdsStandIn.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/AdStandInSettings.h"
#include "engine/sdk/SdkCallbackQueue.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

const char* FormatName(MobileAd::Format format) {
  switch (format) {
    case MobileAd::Format::Banner: return "banner";
    case MobileAd::Format::Interstitial: return "interstitial";
    case MobileAd::Format::Rewarded: return "rewarded ad";
  }
  return "ad";
}

// Anchors are fractions of the screen, x from the left and y from the bottom: TopRight gives {1,
// 1}, Bottom gives {0.5, 0}.
Vec2 AnchorOf(MobileAd::Position position) {
  using P = MobileAd::Position;
  switch (position) {
    case P::Top: return {0.5f, 1};
    case P::Bottom: return {0.5f, 0};
    case P::TopLeft: return {0, 1};
    case P::TopRight: return {1, 1};
    case P::BottomLeft: return {0, 0};
    case P::BottomRight: return {1, 0};
    case P::Center: return {0.5f, 0.5f};
  }
  return {0.5f, 0};
}

}  // namespace

void MobileAdsStandIn::Initialize(std::function<void()> onInitialized) {
  Log::Info("mobile ads: initialising the stand-in");
  callbacks_.Post([this, onInitialized = std::move(onInitialized)] {
    initialized_ = true;
    if (onInitialized) onInitialized();
  });
}

// Step looks this up on every call instead of keeping a copy from Load, so changed settings also
// apply to loads already under way.
const AdFill& MobileAdsStandIn::FillOf(MobileAd::Format format) const {
  switch (format) {
    case MobileAd::Format::Banner: return settings_.mobileBanner;
    case MobileAd::Format::Interstitial: return settings_.mobileInterstitial;
    case MobileAd::Format::Rewarded: return settings_.mobileRewarded;
  }
  return settings_.mobileBanner;
}

void MobileAdsStandIn::Load(MobileAd& ad) {
  Unit& unit = units_[&ad];
  // Only the full-screen formats reach Showing. A load accepted now would be lost, because closing
  // the panel sets the state to Idle.
  if (unit.state == State::Showing) {
    Log::Warning(std::string("mobile ads: the ") + FormatName(ad.GetFormat()) + " is on screen; it cannot load again");
    return;
  }
  if (ad.UnitId().empty()) {
    unit.state = State::Failed;
    callbacks_.Post([&ad] { ad.NotifyFailedToLoad("Invalid request: the ad unit ID is empty"); }, &ad);
    return;
  }
  unit.state = State::Loading;
  unit.loadStartedAt = time_.Now();
  // A banner view that loads again leaves the screen until its new ad is there.
  if (ad.GetFormat() == MobileAd::Format::Banner) overlay_.HideBanner(&ad);
}

bool MobileAdsStandIn::IsLoaded(const MobileAd& ad) const {
  auto it = units_.find(&ad);
  return it != units_.end() && it->second.state == State::Loaded;
}

void MobileAdsStandIn::ShowBannerStrip(const MobileAd& ad) {
  Vec2 size{static_cast<float>(ad.GetSize().width), static_cast<float>(ad.GetSize().height)};
  overlay_.ShowBanner(&ad, "mobile.banner", AnchorOf(ad.GetPosition()), size);
}

void MobileAdsStandIn::Show(MobileAd& ad) {
  Unit& unit = units_[&ad];
  if (ad.GetFormat() == MobileAd::Format::Banner) {
    // Remembered even before the ad is loaded, so that Step can put the strip up when the load
    // completes.
    unit.visible = true;
    if (unit.state == State::Loaded) ShowBannerStrip(ad);
    return;
  }
  if (unit.state != State::Loaded) {
    Log::Warning(std::string("mobile ads: the ") + FormatName(ad.GetFormat()) + " is not loaded; nothing is shown");
    return;
  }
  Open(ad, unit);
}

void MobileAdsStandIn::Open(MobileAd& ad, Unit& unit) {
  const bool rewarded = ad.GetFormat() == MobileAd::Format::Rewarded;
  AdOverlay::FullScreenAd panel;
  panel.kind = rewarded ? AdOverlay::Kind::RewardedVideo : AdOverlay::Kind::Interstitial;
  panel.slot = rewarded ? "mobile.rewarded" : "mobile.interstitial";
  panel.seconds = rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
  panel.closableAfter = rewarded ? 0 : settings_.interstitialSeconds;
  panel.owner = &ad;
  // The ad object outlives this call: destroying it dismisses the panel first.
  panel.onClosed = [this, &ad, rewarded](bool watchedToEnd) {
    // Idle is set before the handlers are posted, so a Load called from the closed handler is not
    // refused as still showing.
    units_[&ad].state = State::Idle;
    // Posted ahead of the closed notice, and under the ad's address so that Release can cancel it.
    if (rewarded && watchedToEnd) callbacks_.Post([&ad] { ad.NotifyRewardEarned(); }, &ad);
    callbacks_.Post([&ad] { ad.NotifyClosed(); }, &ad);
  };
  // When the overlay refuses, the unit stays Loaded and a later Show can try again without a new
  // load.
  if (!overlay_.Open(std::move(panel))) {
    Log::Warning(std::string("mobile ads: another ad is on screen; the ") + FormatName(ad.GetFormat()) + " waits");
    return;
  }
  unit.state = State::Showing;
}

void MobileAdsStandIn::Hide(MobileAd& ad) {
  if (ad.GetFormat() != MobileAd::Format::Banner) {
    Log::Warning(std::string("mobile ads: only a banner view can be hidden, not the ") + FormatName(ad.GetFormat()));
    return;
  }
  units_[&ad].visible = false;
  overlay_.HideBanner(&ad);
}

void MobileAdsStandIn::Release(MobileAd& ad) {
  overlay_.HideBanner(&ad);
  overlay_.Dismiss(&ad);
  // Cancelling and erasing come after the dismissal, so they also cover anything the panel's
  // onClosed posts or writes for this ad while being dismissed.
  callbacks_.Cancel(&ad);
  units_.erase(&ad);
}

void MobileAdsStandIn::Step() {
  std::vector<const MobileAd*> due;
  // Due ads are collected first because a handler that creates or destroys ads changes units_,
  // which must not happen during this loop. With fill.seconds at 2, a load started at 10 is due in
  // the first Step at 12 or later.
  for (auto& [ad, unit] : units_) {
    const AdFill& fill = FillOf(ad->GetFormat());
    if (unit.state == State::Loading && fill.mode != AdFill::Mode::Never &&
        time_.Now() >= unit.loadStartedAt + fill.seconds)
      due.push_back(ad);
  }
  // A handler may destroy any ad object, so each is looked up again in turn.
  for (const MobileAd* ad : due) {
    auto it = units_.find(ad);
    if (it == units_.end()) continue;
    const AdFill& fill = FillOf(ad->GetFormat());
    if (fill.mode == AdFill::Mode::Ready) {
      // The state changes before the handler runs, so a handler that calls Show at once finds the
      // ad loaded.
      it->second.state = State::Loaded;
      if (ad->GetFormat() == MobileAd::Format::Banner && it->second.visible) ShowBannerStrip(*ad);
      ad->NotifyLoaded();
    } else {
      it->second.state = State::Failed;
      ad->NotifyFailedToLoad(fill.FailureMessage());
    }
  }
}

}  // namespace engine
