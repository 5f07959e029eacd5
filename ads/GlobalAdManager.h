// The one entry point through which the screens ask for advertising. It
// decides which adapter serves each format and which one steps in when the
// first declines:
//
//   banner            MobileAdsMgr, else VideoAdsMgr
//   interstitial      MobileAdsMgr, no fallback
//   video             VideoAdsMgr, else a MobileAdsMgr interstitial
//   rewarded video    VideoAdsMgr, else a forced MobileAdsMgr rewarded video
//
// A video request that VideoAdsMgr takes but cannot put on screen in time
// (no fill, no network) falls back the same way as one it declines at once.
//
// Ads never hold up play. Every ShowInterstitial and ShowRewardedVideo call
// ends in exactly one run of its callback, always after the call has
// returned: when the ad is closed, or at once in this frame's delayed calls
// when nothing is shown. The return value only says whether an ad is on its
// way. While one full-screen ad is under way, a second request is declined.
//
// While a request waits for its ad (a network may take a few seconds, or
// give up and hand over to the other one), a veil over every screen takes
// the taps: whatever the player touches meanwhile (a block, an item, a
// stage cell) would change the game under the ad, or ask for it again. The
// ad panel takes over once it is up; when the request ends, the screen
// below goes on exactly where it was. A rewarded request that earns nothing
// says why on the toast: the video was closed before its end, or neither
// network had one.
//
//   GlobalAdManager::Manager->ShowRewardedVideo(true, [](bool rewarded) { if (rewarded) Refill(); });
//   if (GlobalAdManager::Manager->LoadInterstitial()) GlobalAdManager::Manager->ShowInterstitial(false, nullptr);
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

class GlobalAdManager : public engine::Component, public engine::SceneManager<GlobalAdManager> {
 public:
  // The name of the object made to carry Manager.
  static constexpr const char* kManagerName = "GlobalAdManager";

  // The callbacks of the last rewarded and interstitial requests.
  std::function<void(bool)> RewardedVideoFinished;
  std::function<void()> RewardedInterstitialFinished;
  bool m_bInit = false;
  // The veil over the screens while a request waits for its ad (wired by
  // the scene; none where there are no screens).
  engine::GameObject* objWaitVeil = nullptr;

  // Nothing when Manager is set; else finds the live instance or makes an
  // object "GlobalAdManager" carrying one, and starts it.
  static void Init();
  // Once: starts MobileAdsMgr, then VideoAdsMgr.
  void Startup();

  // The mobile banner, else the video network's.
  bool ShowBanner();
  // Hides the banners of both adapters.
  void HideBanner();
  // Whether an interstitial is loaded; when none is, starts loading one.
  bool LoadInterstitial();
  // Shows the loaded interstitial; _callbackRewardedInterstitialFinished
  // runs once, when it is closed or (false) when none shows.
  bool ShowInterstitial(bool ForceShow, std::function<void()> _callbackRewardedInterstitialFinished);
  // A skippable video without reward.
  bool ShowVideo(bool ForceShow);
  // _callbackRewardedVideoFinished runs once: true when the player watched
  // to the end and earned the reward, false when the video was closed early
  // or no ad could be shown.
  bool ShowRewardedVideo(bool ForceShow, std::function<void(bool)> _callbackRewardedVideoFinished);

  // A full-screen ad is on screen or on its way.
  bool IsBusy() const;

  // Above every canvas of the game, under the ad panel.
  static constexpr int kWaitVeilSortingOrder = 31000;

 protected:
  void Update() override;

 private:
  // Runs fn after the current call, in this frame's delayed calls.
  void Later(std::function<void()> fn);
  // The veil is up exactly while a full-screen request is under way.
  void SyncWaitVeil();

  // The rewarded video under way was closed before its end.
  bool _rewardedClosedEarly = false;
};
