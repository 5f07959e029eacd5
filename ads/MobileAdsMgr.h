// The mobile ad adapter: the unit-identifier-based mobile ad SDK behind the
// few operations GlobalAdManager chooses between. It serves a banner view,
// an interstitial that it preloads (and reloads after every showing) and a
// rewarded ad, each by the unit ID of the build settings.
//
// Every accepted rewarded request ends in exactly one callback: true once
// the reward is earned, false when the ad fails to load, does not load
// within kLoadWaitSeconds (a late ad would open in the middle of play), is
// closed early, or has no unit ID to load from.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/sdk/MobileAd.h"

namespace engine {
class MobileAds;
}

class MobileAdsMgr : public engine::Component, public engine::SceneManager<MobileAdsMgr> {
 public:
  static inline bool UseAD = true;
  static inline bool UseBanner = true;
  // The application and unit IDs at the network (build settings).
  static std::string AppID;
  static std::string BannerID;
  static std::string InterstitialID;
  static std::string VideoID;
  static inline engine::MobileAd::Size BannerSize{};
  static inline engine::MobileAd::Position BannerPosition = engine::MobileAd::Position::Bottom;
  // The name of the object made to carry Manager.
  static constexpr const char* kManagerName = "MobileAdsMgr";

  // How long a rewarded request waits for its ad to load.
  static constexpr float kLoadWaitSeconds = 3;

  // Runs when the interstitial shown last is closed.
  std::function<void()> RewardedInterstitialFinished;
  // The pending rewarded callback.
  std::function<void(bool)> RewardedVideoFinished;
  // Runs when the player closes a rewarded video before its end, just
  // before its callback hears false.
  std::function<void()> CallbackRewardedVideoClosedEarly;
  std::function<void()> CallbackBannerLoadFailed;
  std::function<void()> CallbackInterstitialLoadFailed;
  std::unique_ptr<engine::MobileAd> m_BannerView;
  std::unique_ptr<engine::MobileAd> m_Interstitial;
  std::unique_ptr<engine::MobileAd> m_Video;
  bool m_bBannerInit = false;
  bool m_bBannerShow = false;
  bool m_bInit = false;
  bool m_bInterstitialLoadOK = false;

  // Finds the live instance, or makes an object "MobileAdsMgr" carrying one,
  // and starts it; nothing when there is one already.
  static void Init();
  // Once: starts the SDK, which loads the first interstitial when ready.
  void Startup();

  bool ShowBanner();
  void HideBanner();
  // True when an interstitial is loaded; otherwise starts loading one and answers false.
  bool IsReadyInterstitial();
  // Shows the loaded interstitial (true); false when ads are off (unless
  // forced) or none is loaded, which starts a new load. The callback is kept
  // only when the interstitial shows, and runs when it is closed.
  bool ShowInterstitial(bool ForceShow, std::function<void()> _callbackRewardedInterstitialFinished);
  // Loads the rewarded ad and shows it as soon as it is there (true); false
  // when ads are off, unless forced, or a rewarded request is under way.
  bool ShowRewardedVideo(bool ForceShow, std::function<void(bool)> _callbackRewardedVideoFinished);
  // An interstitial or a rewarded ad is on screen or on its way.
  bool IsBusy() const { return m_bInterstitialShowing || m_bVideoPending; }

  static void ResetForTests();

 protected:
  void Start() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  engine::MobileAds& Sdk() const;
  void RequestInterstitial();
  void OnInterstitialClosed();
  void RequestBanner();
  void RequestRewardedVideo();
  engine::Routine GiveUpRewardedLoad(uint64_t serial);
  // Runs the pending rewarded callback once, with the reward or without.
  void FinishRewarded(bool rewarded);
  void DestroyAds();

  engine::MobileAds* sdk_ = nullptr;
  bool m_bInterstitialShowing = false;
  // A rewarded request is under way, until its callback has run.
  bool m_bVideoPending = false;
  // It waits for its ad to load, which then shows at once.
  bool m_bVideoWanted = false;
  uint64_t videoSerial_ = 0;
};
