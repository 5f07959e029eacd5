/*
 * Imitates an ad network by moving each configured placement through a cycle: loading, then ready
 * or failed, then showing, then loading again. Initialize starts the loads, Step settles those
 * whose time has come, and Show hands a ready placement to the overlay, whose close callback
 * starts the next load. The outcome of a call is posted to the callback queue, while Step tells
 * the listeners directly. Nothing can be shown until Initialize has accepted a game ID.
 */
#include "engine/sdk/AdNetworkStandIn.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/AdStandInSettings.h"
#include "engine/sdk/SdkCallbackQueue.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// The network's banner is the standard 320 x 50.
constexpr Vec2 kBannerDp{320, 50};

Vec2 AnchorOf(AdNetwork::BannerPosition position) {
  using P = AdNetwork::BannerPosition;
  switch (position) {
    case P::TopLeft: return {0, 1};
    case P::TopCenter: return {0.5f, 1};
    case P::TopRight: return {1, 1};
    case P::BottomLeft: return {0, 0};
    case P::BottomCenter: return {0.5f, 0};
    case P::BottomRight: return {1, 0};
    case P::Center: return {0.5f, 0.5f};
  }
  // Reached only by a number outside the enum, such as a cast integer, which then lands at the
  // bottom centre.
  return {0.5f, 0};
}

}  // namespace

void AdNetworkStandIn::AddListener(Listener* listener) {
  // Null and repeated listeners are ignored, so each one is told once per event.
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void AdNetworkStandIn::RemoveListener(Listener* listener) { std::erase(listeners_, listener); }

void AdNetworkStandIn::Tell(const std::function<void(Listener&)>& fn) {
  // A copy: a listener may add or remove listeners, itself included.
  std::vector<Listener*> listeners = listeners_;
  // Checked against the live list because a listener removed earlier in this round may already be
  // destroyed; one added now waits for the next round.
  for (Listener* l : listeners)
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) fn(*l);
}

void AdNetworkStandIn::Initialize(const std::string& gameId, bool testMode) {
  if (initialized_) {
    Log::Warning("ad network: already initialised for game " + gameId_ + "; the second call is ignored");
    return;
  }
  // initialized_ stays false here, so a later call with a proper ID still works.
  if (gameId.empty()) {
    Log::Warning("ad network: cannot initialise without a game ID");
    callbacks_.Post([this] { Tell([](Listener& l) { l.OnAdError("Initialization failed: invalid game ID"); }); });
    return;
  }
  initialized_ = true;
  gameId_ = gameId;
  testMode_ = testMode;
  Log::Info("ad network: initialised the stand-in for game " + gameId + (testMode ? " in test mode" : ""));
  for (const AdStandInSettings::Placement& p : settings_.placements) StartLoad(p.name);
}

void AdNetworkStandIn::SetMetaData(const std::string& category, const std::string& key, const std::string& value) {
  // Accepted before Initialize too; a repeated key adds a record and does not replace the earlier
  // one.
  metaData_.push_back({category, key, value});
  Log::Info("ad network: metadata " + category + "." + key + " = " + value);
}

void AdNetworkStandIn::StartLoad(const std::string& placement) {
  placements_[placement] = {State::Loading, time_.Now()};
}

bool AdNetworkStandIn::IsReady(std::string_view placement) const {
  auto it = placements_.find(placement);
  return initialized_ && it != placements_.end() && it->second.state == State::Ready;
}

AdNetwork::PlacementState AdNetworkStandIn::GetPlacementState(std::string_view placement) const {
  auto it = placements_.find(placement);
  if (!initialized_ || it == placements_.end()) return PlacementState::NotAvailable;
  switch (it->second.state) {
    case State::Ready: return PlacementState::Ready;
    case State::NoFill: return PlacementState::NoFill;
    case State::Failed: return PlacementState::NotAvailable;
    case State::Loading:
    case State::Showing: break;
  }
  return PlacementState::Waiting;
}

void AdNetworkStandIn::Refuse(const std::string& placement, const std::string& problem) {
  Log::Warning("ad network: cannot show " + placement + ": " + problem);
  // Captured by value because this runs after the caller has returned. Listeners hear the error
  // first, then the failed finish.
  callbacks_.Post([this, placement, problem] {
    Tell([&](Listener& l) { l.OnAdError(problem); });
    Tell([&](Listener& l) { l.OnAdFinished(placement, ShowResult::Failed); });
  });
}

void AdNetworkStandIn::Show(std::string_view placementName) {
  const std::string name(placementName);
  const AdStandInSettings::Placement* config = settings_.FindPlacement(name);
  if (!initialized_) return Refuse(name, "the ad network is not initialised");
  if (!config) return Refuse(name, "there is no placement named " + name);
  if (config->format == AdStandInSettings::Format::Banner) return Refuse(name, name + " is a banner placement");
  if (!IsReady(name)) return Refuse(name, "placement " + name + " is not ready");
  const bool rewarded = config->format == AdStandInSettings::Format::RewardedVideo;
  AdOverlay::FullScreenAd ad;
  ad.kind = rewarded ? AdOverlay::Kind::RewardedVideo : AdOverlay::Kind::SkippableVideo;
  ad.slot = "network." + name;
  ad.seconds = rewarded ? settings_.rewardedSeconds : settings_.videoSeconds;
  // A rewarded video can be closed at once: with rewardedSeconds at 15, closing it after 6 s
  // reports Skipped, and only running out reports Finished.
  ad.closableAfter = rewarded ? 0 : settings_.skipAfterSeconds;
  ad.owner = this;
  ad.onClosed = [this, name](bool watchedToEnd) {
    const ShowResult result = watchedToEnd ? ShowResult::Finished : ShowResult::Skipped;
    callbacks_.Post([this, name, result] { Tell([&](Listener& l) { l.OnAdFinished(name, result); }); });
    // The next load counts its time from the close itself, not from when the listeners hear the
    // result.
    StartLoad(name);
  };
  // Showing is set only after Open accepts, so a refusal because another ad is up leaves the
  // placement Ready.
  if (!overlay_.Open(std::move(ad))) return Refuse(name, "another ad is on screen");
  placements_[name].state = State::Showing;
  callbacks_.Post([this, name] { Tell([&](Listener& l) { l.OnAdStarted(name); }); });
}

void AdNetworkStandIn::ShowBanner(std::string_view placementName) {
  const std::string name(placementName);
  const AdStandInSettings::Placement* config = settings_.FindPlacement(name);
  std::string problem;
  if (!initialized_) {
    problem = "the ad network is not initialised";
  } else if (!config || config->format != AdStandInSettings::Format::Banner) {
    problem = "there is no banner placement named " + name;
  } else if (!IsReady(name)) {
    problem = "banner placement " + name + " is not ready";
  }
  if (!problem.empty()) {
    Log::Warning("ad network: cannot show the banner: " + problem);
    callbacks_.Post([this, problem] { Tell([&](Listener& l) { l.OnAdError(problem); }); });
    return;
  }
  // The placement stays Ready, so a hidden banner can be shown again without loading. The overlay
  // keys strips by this network, so a second banner takes over the first one's strip.
  overlay_.ShowBanner(this, "network." + name, AnchorOf(bannerPosition_), kBannerDp);
}

void AdNetworkStandIn::HideBanner() { overlay_.HideBanner(this); }

void AdNetworkStandIn::Step() {
  if (!initialized_) return;
  std::vector<std::string> due;
  for (const AdStandInSettings::Placement& config : settings_.placements) {
    auto it = placements_.find(config.name);
    // A placement the settings gained after start-up begins to load now.
    if (it == placements_.end()) {
      StartLoad(config.name);
      continue;
    }
    // Only Loading placements qualify, so a failed one is not retried. A load begun at 10 with 2
    // fill seconds is due at 12; mode Never keeps it loading for good.
    if (it->second.state == State::Loading && config.fill.mode != AdFill::Mode::Never &&
        time_.Now() >= it->second.loadStartedAt + config.fill.seconds)
      due.push_back(config.name);
  }
  // Names are walked and looked up again because listeners run inside this loop and may call back
  // into the network.
  for (const std::string& name : due) {
    const AdStandInSettings::Placement* config = settings_.FindPlacement(name);
    if (!config) continue;
    if (config->fill.mode == AdFill::Mode::Ready) {
      // The state changes before the listeners hear of it, so one may call Show from OnAdReady.
      placements_[name].state = State::Ready;
      Tell([&](Listener& l) { l.OnAdReady(name); });
    } else {
      placements_[name].state = config->fill.mode == AdFill::Mode::NoFill ? State::NoFill : State::Failed;
      const std::string message = config->fill.FailureMessage() + " (placement " + name + ")";
      Log::Warning("ad network: " + message);
      Tell([&](Listener& l) { l.OnAdError(message); });
    }
  }
}

}  // namespace engine
