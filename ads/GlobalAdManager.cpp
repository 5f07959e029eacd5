/*
 * Routes each ad request to one of two adapters and brings their different endings down to one
 * answer for the caller. Init finds or makes the manager, and Startup starts both adapters and
 * gives them their handlers. Full-screen requests are declined while IsBusy, and otherwise try the
 * adapters in order. Callbacks are wrapped in Once, because several paths may hold a copy of the
 * same one. The adapters' handlers set _rewardedClosedEarly, which is read when the rewarded
 * answer arrives.
 */
#include "ads/GlobalAdManager.h"

#include <memory>
#include <utility>

#include "ads/MobileAdsMgr.h"
#include "ads/VideoAdsMgr.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "records/GameDefine.h"
#include "text/LangManager.h"
#include "text/Toast.h"

[[maybe_unused]] static const bool kJoinedStatics = (engine::Statics::Join(&GlobalAdManager::ResetForTests), true);

namespace {

// The callback behind it runs on the first call only, whichever of an
// ad's paths (its close, a fallback, a refusal) gets there first.
template <class... Args>
std::function<void(Args...)> Once(std::function<void(Args...)> fn) {
  auto pending = std::make_shared<std::function<void(Args...)>>(std::move(fn));
  // Copies of the returned function share one pending slot, so copies handed to different paths
  // still count as one callback. An empty fn leaves the slot empty, and the call then does
  // nothing.
  return [pending](Args... args) {
    if (!*pending) return;
    // The slot is emptied before the callback runs, so a call made from inside the callback finds
    // nothing left to run.
    std::function<void(Args...)> run = std::exchange(*pending, nullptr);
    run(args...);
  };
}

// The records' interstitial question, answered here: before the ads have
// started there is no interstitial to show.
[[maybe_unused]] const bool kInterstitialAnswer = (
    GameDefine::InterstitialReady =
        [] { return GlobalAdManager::Manager && GlobalAdManager::Manager->LoadInterstitial(); },
    true);

}  // namespace

void GlobalAdManager::Init() {
  if (Manager) return;
  FindOrMake(engine::Engine::Current().GetScene())->Startup();
}

void GlobalAdManager::Startup() {
  if (m_bInit) return;
  m_bInit = true;
  MobileAdsMgr::Init();
  // Load failures are the adapters' business: they log them, and the next request tries again.
  MobileAdsMgr::Manager->CallbackBannerLoadFailed = [] {};
  VideoAdsMgr::Init();
  VideoAdsMgr::Manager->CallbackRewardedVideoLoadFailed = [] {};
  // The handlers stay with the adapters, so they test this reference before they touch the
  // manager.
  engine::ObjectRef<GlobalAdManager> self(this);
  auto closedEarly = [self] {
    if (self) self->_rewardedClosedEarly = true;
  };
  MobileAdsMgr::Manager->CallbackRewardedVideoClosedEarly = closedEarly;
  VideoAdsMgr::Manager->CallbackRewardedVideoClosedEarly = closedEarly;
}

void GlobalAdManager::Later(std::function<void()> fn) { Invoke(std::move(fn), 0); }

void GlobalAdManager::Update() { SyncWaitVeil(); }

void GlobalAdManager::SyncWaitVeil() {
  const bool busy = IsBusy();
  // SetActive is called only when the state changes, although this runs on every Update.
  if (objWaitVeil && objWaitVeil->ActiveSelf() != busy) objWaitVeil->SetActive(busy);
}

bool GlobalAdManager::IsBusy() const {
  return (MobileAdsMgr::Manager && MobileAdsMgr::Manager->IsBusy()) ||
         (VideoAdsMgr::Manager && VideoAdsMgr::Manager->IsBusy());
}

bool GlobalAdManager::ShowBanner() {
  if (MobileAdsMgr::Manager && MobileAdsMgr::Manager->ShowBanner()) return true;
  return VideoAdsMgr::Manager && VideoAdsMgr::Manager->ShowBanner();
}

void GlobalAdManager::HideBanner() {
  // No record is kept of which adapter served the banner, so both are told to hide.
  if (MobileAdsMgr::Manager) MobileAdsMgr::Manager->HideBanner();
  if (VideoAdsMgr::Manager) VideoAdsMgr::Manager->HideBanner();
}

bool GlobalAdManager::LoadInterstitial() {
  return MobileAdsMgr::Manager && MobileAdsMgr::Manager->IsReadyInterstitial();
}

bool GlobalAdManager::ShowInterstitial(bool ForceShow, std::function<void()> _callbackRewardedInterstitialFinished) {
  RewardedInterstitialFinished = _callbackRewardedInterstitialFinished;
  // The field took its copy first, because the move leaves the parameter in an unspecified state.
  std::function<void()> done = Once(std::move(_callbackRewardedInterstitialFinished));
  MobileAdsMgr* mobile = MobileAdsMgr::Manager.Get();
  if (mobile) mobile->CallbackInterstitialLoadFailed = [] {};
  const bool shown = !IsBusy() && mobile && mobile->ShowInterstitial(ForceShow, done);
  // An adapter that declines has not kept done, so this delayed call is the one that answers.
  if (!shown) Later(done);
  SyncWaitVeil();
  return shown;
}

bool GlobalAdManager::ShowVideo(bool ForceShow) {
  if (IsBusy()) return false;
  MobileAdsMgr* mobile = MobileAdsMgr::Manager.Get();
  engine::ObjectRef<MobileAdsMgr> mobileRef(mobile);
  auto fallback = [mobileRef, ForceShow] {
    if (mobileRef) mobileRef->ShowInterstitial(ForceShow, nullptr);
  };
  // The fallback serves a request that VideoAdsMgr took and could not fill; the right-hand side
  // serves one it declined at once.
  const bool shown = (VideoAdsMgr::Manager && VideoAdsMgr::Manager->ShowVideo(ForceShow, fallback)) ||
                     (mobile && mobile->ShowInterstitial(ForceShow, nullptr));
  SyncWaitVeil();
  return shown;
}

bool GlobalAdManager::ShowRewardedVideo(bool ForceShow, std::function<void(bool)> _callbackRewardedVideoFinished) {
  RewardedVideoFinished = _callbackRewardedVideoFinished;
  if (IsBusy()) {
    // This path wraps the bare callback, so a request refused as busy hears false without a toast.
    Later([done = Once(std::move(_callbackRewardedVideoFinished))] { done(false); });
    return false;
  }
  engine::ObjectRef<GlobalAdManager> self(this);
  // Reset after the busy check, so that a refused request cannot wipe the flag of the one under
  // way.
  _rewardedClosedEarly = false;
  // A player who earned nothing is told why: the video was closed before
  // its end, or neither network had one.
  std::function<void(bool)> done =
      Once(std::function<void(bool)>([self, callback = std::move(_callbackRewardedVideoFinished)](bool rewarded) {
        if (!rewarded)
          Toast::Show(self && self->_rewardedClosedEarly ? LangText::RewardClosedEarly : LangText::NoVideoNow);
        if (callback) callback(rewarded);
      }));
  // The mobile network's rewarded video, forced; with nothing shown there either, the answer is no reward.
  auto fallback = [self, done] {
    MobileAdsMgr* mobile = MobileAdsMgr::Manager.Get();
    // True means that done has been handed over, though the ad may still have to load.
    if (mobile && mobile->ShowRewardedVideo(true, done)) return true;
    if (self) self->Later([done] { done(false); });
    return false;
  };
  // The inner lambda drops the fallback's result, which counts only on the direct path, where it
  // becomes the return value.
  const bool shown =
      (VideoAdsMgr::Manager && VideoAdsMgr::Manager->ShowRewardedVideo(ForceShow, done, [fallback] { fallback(); })) ||
      fallback();
  SyncWaitVeil();
  return shown;
}
