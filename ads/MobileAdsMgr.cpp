/*
 * Takes the banner, interstitial and rewarded ad of one SDK from request to answer. Startup has to
 * run first, since it fetches the SDK pointer the requests rely on. The interstitial is loaded
 * ahead and again after its close, while the rewarded ad is loaded on demand and shown from its
 * loaded handler. m_bInterstitialShowing and m_bVideoPending mark requests under way and make
 * further ones of their kind decline. The rewarded endings meet in FinishRewarded, where the first
 * to arrive wins.
 */
#include "ads/MobileAdsMgr.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/sdk/MobileAds.h"
#include "engine/sdk/SdkServices.h"
#include "settings/BuildSettings.h"

[[maybe_unused]] static const bool kJoinedStatics = (engine::Statics::Join(&MobileAdsMgr::ResetForTests), true);

std::string MobileAdsMgr::AppID = BuildSettings::MobileAdsAppId;
std::string MobileAdsMgr::BannerID = BuildSettings::MobileAdsBannerId;
std::string MobileAdsMgr::InterstitialID = BuildSettings::MobileAdsInterstitialId;
std::string MobileAdsMgr::VideoID = BuildSettings::MobileAdsVideoId;

void MobileAdsMgr::Init() {
  if (Manager) return;
  FindOrMake(engine::Engine::Current().GetScene())->Startup();
}

// Lets a component placed in the scene start itself; once Manager is set, Init returns at once.
void MobileAdsMgr::Start() { Init(); }

engine::MobileAds& MobileAdsMgr::Sdk() const { return *sdk_; }

void MobileAdsMgr::Startup() {
  if (m_bInit) return;
  m_bInit = true;
  sdk_ = &GetEngine().Sdk().MobileAds();
  Sdk().SetiOSAppPauseOnBackground(true);
  engine::ObjectRef<MobileAdsMgr> self(this);
  Sdk().Initialize([self] {
    // UseAD is read when the SDK reports ready, not when Startup ran.
    if (self && UseAD) self->RequestInterstitial();
  });
}

void MobileAdsMgr::RequestInterstitial() {
  if (InterstitialID.empty()) {
    engine::Log::Warning("MobileAdsMgr: the interstitial unit ID is missing; no interstitials this run");
    return;
  }
  // The flag belongs to the ad object about to be replaced, so it is cleared before the new one is
  // made.
  m_bInterstitialLoadOK = false;
  m_Interstitial = Sdk().CreateInterstitial(InterstitialID);
  // The handlers hold a bare this: the component owns the ad object and drops it in DestroyAds.
  // They are attached before Load, so that an early answer is not missed.
  m_Interstitial->OnLoaded([this] { m_bInterstitialLoadOK = true; });
  // A failure does not load again by itself; the next IsReadyInterstitial or ShowInterstitial
  // does.
  m_Interstitial->OnFailedToLoad([this](const std::string& message) {
    m_bInterstitialLoadOK = false;
    engine::Log::Warning("OnInterstitialLoadFailed : " + message);
    if (CallbackInterstitialLoadFailed) CallbackInterstitialLoadFailed();
  });
  // The next interstitial replaces this ad object, which must not go while
  // its own handler runs: the closed step waits for the frame's delayed calls.
  m_Interstitial->OnClosed([this] { Invoke([this] { OnInterstitialClosed(); }, 0); });
  m_Interstitial->Load();
}

bool MobileAdsMgr::IsReadyInterstitial() {
  // A new load would destroy the interstitial on screen, and its close with it.
  if (m_bInterstitialShowing) return false;
  if (m_bInterstitialLoadOK && m_Interstitial && m_Interstitial->IsLoaded()) return true;
  RequestInterstitial();
  return false;
}

bool MobileAdsMgr::ShowInterstitial(bool ForceShow, std::function<void()> _callbackRewardedInterstitialFinished) {
  if (!ForceShow && !UseAD) return false;
  if (!sdk_ || m_bInterstitialShowing) return false;
  m_bInterstitialLoadOK = false;
  if (m_Interstitial && m_Interstitial->IsLoaded()) {
    RewardedInterstitialFinished = std::move(_callbackRewardedInterstitialFinished);
    // Set before Show, so that IsBusy already answers true to whatever runs during it.
    m_bInterstitialShowing = true;
    m_Interstitial->Show();
    return true;
  }
  RequestInterstitial();
  return false;
}

void MobileAdsMgr::OnInterstitialClosed() {
  m_bInterstitialShowing = false;
  RequestInterstitial();
  // The flag is cleared and the field emptied before the callback runs, so the callback may ask
  // for another interstitial without its new callback being wiped here.
  if (std::function<void()> callback = std::exchange(RewardedInterstitialFinished, nullptr)) callback();
}

bool MobileAdsMgr::ShowBanner() {
  if (!UseAD || !UseBanner) return false;
  if (m_bBannerShow) return true;
  // Records what is wanted, not what is on screen. The loaded handler reads it later and shows or
  // hides the banner by the wish at that moment.
  m_bBannerShow = true;
  if (m_bBannerInit)
    m_BannerView->Show();
  else
    RequestBanner();
  return true;
}

void MobileAdsMgr::RequestBanner() {
  if (BannerID.empty()) {
    engine::Log::Warning("MobileAdsMgr: the banner unit ID is missing; no banner from this network");
    return;
  }
  if (!sdk_) return;
  m_BannerView = Sdk().CreateBannerView(BannerID, BannerSize, BannerPosition);
  m_BannerView->OnLoaded([this] {
    m_bBannerInit = true;
    if (m_bBannerShow)
      m_BannerView->Show();
    else
      m_BannerView->Hide();
  });
  m_BannerView->OnFailedToLoad([this](const std::string& message) {
    engine::Log::Warning("OnBannerLoadFailed : " + message);
    if (CallbackBannerLoadFailed) CallbackBannerLoadFailed();
  });
  m_BannerView->Load();
}

void MobileAdsMgr::HideBanner() {
  if (!m_bBannerShow) return;
  m_bBannerShow = false;
  // A banner still loading needs nothing here: its loaded handler finds m_bBannerShow false and
  // hides it.
  if (m_bBannerInit) m_BannerView->Hide();
}

bool MobileAdsMgr::ShowRewardedVideo(bool ForceShow, std::function<void(bool)> _callbackRewardedVideoFinished) {
  if (!ForceShow && !UseAD) return false;
  // Declines before the callback is stored, so the pending request keeps its own.
  if (!sdk_ || m_bVideoPending) return false;
  RewardedVideoFinished = std::move(_callbackRewardedVideoFinished);
  // Set before the request goes out, because FinishRewarded drops answers that come while nothing
  // is pending.
  m_bVideoPending = true;
  RequestRewardedVideo();
  return true;
}

void MobileAdsMgr::RequestRewardedVideo() {
  if (VideoID.empty()) {
    engine::Log::Warning("MobileAdsMgr: the rewarded unit ID is missing; the rewarded video is not shown");
    // Answered after the call, as the SDK would answer.
    Invoke([this] { FinishRewarded(false); }, 0);
    return;
  }
  // One ad object with one set of handlers serves all rewarded requests, so the handlers go by the
  // flags to tell whether a request is waiting.
  if (!m_Video) {
    m_Video = Sdk().CreateRewardedAd(VideoID);
    m_Video->OnFailedToLoad([this](const std::string& message) {
      engine::Log::Warning("OnVideoFailedToLoad : " + message);
      FinishRewarded(false);
    });
    m_Video->OnLoaded([this] {
      // An ad that arrives after its request was given up is not shown. The next request can still
      // use it through the IsLoaded check below.
      if (!m_bVideoWanted) return;
      m_bVideoWanted = false;
      m_Video->Show();
    });
    // The answer goes out when the reward is earned. The close that follows finds nothing pending,
    // so it neither counts as early nor answers again.
    m_Video->OnRewardEarned([this] { FinishRewarded(true); });
    // Closed before the reward: the request still gets its answer.
    m_Video->OnClosed([this] {
      if (m_bVideoPending && CallbackRewardedVideoClosedEarly) CallbackRewardedVideoClosedEarly();
      FinishRewarded(false);
    });
  }
  m_bVideoWanted = true;
  if (m_Video->IsLoaded()) {
    m_bVideoWanted = false;
    m_Video->Show();
    return;
  }
  m_Video->Load();
  StartRoutine(GiveUpRewardedLoad(++videoSerial_));
}

engine::Routine MobileAdsMgr::GiveUpRewardedLoad(uint64_t serial) {
  co_await engine::Wait(kLoadWaitSeconds);
  // The serial tells an old timer from the current one. If request 1 fails after 1 s and request 2
  // starts at 2 s, the first timer wakes at 3 s, finds serial 2 instead of 1 and leaves request 2
  // its full wait.
  if (serial != videoSerial_ || !m_bVideoWanted) co_return;
  engine::Log::Warning("MobileAdsMgr: the rewarded ad did not load within " + std::to_string(int(kLoadWaitSeconds)) +
                       " s; this network shows no ad for the request");
  FinishRewarded(false);
}

void MobileAdsMgr::FinishRewarded(bool rewarded) {
  if (!m_bVideoPending) return;
  // All state is cleared before the callback runs, so the callback may start the next rewarded
  // request at once.
  m_bVideoPending = false;
  m_bVideoWanted = false;
  if (std::function<void(bool)> callback = std::exchange(RewardedVideoFinished, nullptr)) callback(rewarded);
}

void MobileAdsMgr::DestroyAds() {
  // May run twice, on quit and again on destroy; resetting an empty pointer does nothing.
  m_BannerView.reset();
  m_Interstitial.reset();
  m_Video.reset();
}

void MobileAdsMgr::OnApplicationQuit() { DestroyAds(); }

void MobileAdsMgr::OnDestroy() { DestroyAds(); }

void MobileAdsMgr::ResetForTests() {
  // These settings are static and outlive the component, so each is put back by hand.
  UseAD = UseBanner = true;
  AppID = BuildSettings::MobileAdsAppId;
  BannerID = BuildSettings::MobileAdsBannerId;
  InterstitialID = BuildSettings::MobileAdsInterstitialId;
  VideoID = BuildSettings::MobileAdsVideoId;
  BannerSize = {};
  BannerPosition = engine::MobileAd::Position::Bottom;
  Manager.Reset();
}
