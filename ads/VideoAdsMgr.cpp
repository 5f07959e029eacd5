/*
 * Turns each accepted show call into a routine that polls its placement and then shows it, while
 * the network's notifications and the routine's own time limits move request_ from Waiting through
 * Showing to OnScreen and back to None. Startup has to set network_ first; until then the video
 * calls decline. A routine left over from an ended request sees that its serial number or request_
 * no longer matches and stops by itself. The banner runs apart from this, on its two flags
 * m_bBannerInit and m_bBannerShow.
 */
#include "ads/VideoAdsMgr.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/sdk/SdkServices.h"
#include "settings/BuildSettings.h"

// The comma expression gives the constant a value, so that Join is called during static
// initialisation without anyone calling it by hand.
[[maybe_unused]] static const bool kJoinedStatics = (engine::Statics::Join(&VideoAdsMgr::ResetForTests), true);

std::string VideoAdsMgr::AppID = BuildSettings::VideoAdsGameId;

void VideoAdsMgr::Init() {
  if (Manager) return;
  FindOrMake(engine::Engine::Current().GetScene())->Startup();
}

// Accept compares with a strict "later than", so a video may be shown right after creation; the
// gap begins with the first show.
void VideoAdsMgr::Awake() { NotADTime = Now(); }

void VideoAdsMgr::Start() { Init(); }

void VideoAdsMgr::OnDestroy() {
  if (network_) network_->RemoveListener(this);
  network_ = nullptr;
}

engine::AdNetwork& VideoAdsMgr::Network() const { return *network_; }

double VideoAdsMgr::Now() const { return engine::Engine::Current().GetTime().Now(); }

void VideoAdsMgr::Startup() {
  if (m_bInit) return;
  // Set before the ID test, so a missing ID is reported once and a second call can't register the
  // listener twice.
  m_bInit = true;
  if (AppID.empty()) {
    engine::Log::Warning("VideoAdsMgr: the game ID at the ad network is missing; no video ads this run");
    return;
  }
  network_ = &GetEngine().Sdk().AdNetwork();
  // Listening starts before Initialize, so a notification raised during that call is not lost.
  network_->AddListener(this);
  network_->Initialize(AppID, false);
  network_->SetMetaData("gdpr", "consent", UseGDPR ? "true" : "false");
  network_->SetMetaData("privacy", "consent", UseCCPA ? "true" : "false");
}

bool VideoAdsMgr::Accept(bool ForceShow) {
  // This test comes first because forcing lifts only the UseAD switch and the gap, not the rule of
  // one request at a time.
  if (!network_ || request_ != Request::None) return false;
  if (!ForceShow && (!UseAD || NotADTime > Now())) return false;
  return true;
}

bool VideoAdsMgr::ShowVideo(bool ForceShow, std::function<void()> notShown) {
  if (!Accept(ForceShow)) return false;
  notShown_ = std::move(notShown);
  // Must be set before the routine starts: a routine whose first test finds None takes its request
  // for ended and stops.
  request_ = Request::Waiting;
  StartRoutine(WaitAndShow(video_id, ++serial_));
  return true;
}

bool VideoAdsMgr::ShowRewardedVideo(bool ForceShow, std::function<void(bool)> _callbackRewardedVideoFinished,
                                    std::function<void()> notShown) {
  if (!Accept(ForceShow)) return false;
  RewardedVideoFinished = std::move(_callbackRewardedVideoFinished);
  notShown_ = std::move(notShown);
  request_ = Request::Waiting;
  StartRoutine(WaitAndShow(rewardedVideo_id, ++serial_));
  return true;
}

bool VideoAdsMgr::IsReadyVideo(bool rewardedVideo) const {
  return network_ && Network().IsReady(rewardedVideo ? rewardedVideo_id : video_id);
}

// The placement is taken by value because the routine outlives the call that started it.
engine::Routine VideoAdsMgr::WaitAndShow(std::string placement, uint64_t serial) {
  const double giveUpAt = Now() + kReadyWaitSeconds;
  // Each test first checks that this request is still the one under way (a
  // finished notification may have ended it).
  auto current = [this, serial] { return serial_ == serial && request_ != Request::None; };
  using State = engine::AdNetwork::PlacementState;
  while (current() && !Network().IsReady(placement)) {
    const State state = Network().GetPlacementState(placement);
    // Neither state is worth waiting out, so the request ends here rather than at giveUpAt.
    if (state == State::NoFill || state == State::NotAvailable) {
      NotShown(placement + (state == State::NoFill ? " has no fill" : " could not load"));
      co_return;
    }
    if (Now() >= giveUpAt) {
      NotShown(placement + " was not ready within " + std::to_string(int(kReadyWaitSeconds)) + " s");
      co_return;
    }
    co_await engine::Wait(kPollSeconds);
  }
  // The loop also ends when the request does, so readiness alone does not prove that there is
  // still something to show.
  if (!current()) co_return;
  // With the default limit of 3, a show at 100 s holds back non-forced videos until 280 s. Forced
  // and rewarded shows move this time too.
  NotADTime = Now() + SetVideoAdLimit * 60.0;
  // Set before Show, so that a start reported from inside that call finds Showing and can move on
  // to OnScreen.
  request_ = Request::Showing;
  Network().Show(placement);
  // A network that takes the show and never says so would leave the request open for good.
  co_await engine::Wait(kReadyWaitSeconds);
  if (current() && request_ == Request::Showing) NotShown(placement + " did not start");
}

void VideoAdsMgr::NotShown(const std::string& why) {
  engine::Log::Warning("VideoAdsMgr: " + why + "; this network shows no ad for the request");
  // The request is closed and both handlers are taken out before either runs, so a handler may ask
  // for a new ad at once without its own handlers being wiped afterwards.
  request_ = Request::None;
  std::function<void(bool)> callback = std::exchange(RewardedVideoFinished, nullptr);
  std::function<void()> notShown = std::exchange(notShown_, nullptr);
  if (notShown)
    notShown();
  else if (callback)
    callback(false);
}

bool VideoAdsMgr::ShowBanner() {
  if (!UseAD || !UseBanner) return false;
  // A repeated call is answered without starting another wait.
  if (m_bBannerShow) return true;
  m_bBannerShow = true;
  if (m_bBannerInit)
    ShowBannerNow();
  else if (network_)
    StartRoutine(WaitForBanner());
  return true;
}

engine::Routine VideoAdsMgr::WaitForBanner() {
  // A banner has no one waiting on it, so it may take as long as the network needs.
  while (!Network().IsReady(banner_id)) co_await engine::Wait(kPollSeconds);
  m_bBannerInit = true;
  // HideBanner may have been called during the wait; the banner then stays hidden, but counts as
  // ready for the next ShowBanner.
  if (m_bBannerShow) ShowBannerNow();
}

void VideoAdsMgr::ShowBannerNow() {
  Network().SetBannerPosition(BannerPosition);
  Network().ShowBanner(banner_id);
}

void VideoAdsMgr::HideBanner() {
  if (!m_bBannerShow) return;
  m_bBannerShow = false;
  if (m_bBannerInit) Network().HideBanner();
}

void VideoAdsMgr::OnAdReady(const std::string&) {}

void VideoAdsMgr::OnAdStarted(const std::string&) {
  if (request_ == Request::Showing) request_ = Request::OnScreen;
}

void VideoAdsMgr::OnAdFinished(const std::string& placement, engine::AdNetwork::ShowResult result) {
  using Result = engine::AdNetwork::ShowResult;
  if (request_ == Request::None) return;
  // Without a notShown handler a failed rewarded video goes on below, where its callback hears
  // false.
  if (result == Result::Failed && notShown_) return NotShown(placement + " could not be shown");
  request_ = Request::None;
  notShown_ = nullptr;
  // Plain videos leave this empty, so neither callback runs for them.
  if (std::function<void(bool)> callback = std::exchange(RewardedVideoFinished, nullptr)) {
    if (result == Result::Skipped && CallbackRewardedVideoClosedEarly) CallbackRewardedVideoClosedEarly();
    callback(result == Result::Finished);
  }
}

// An error does not end the request under way; the polling routine and OnAdFinished decide that.
void VideoAdsMgr::OnAdError(const std::string& message) {
  engine::Log::Warning("OnAdError : " + message);
  if (CallbackRewardedVideoLoadFailed) CallbackRewardedVideoLoadFailed();
}

void VideoAdsMgr::ResetForTests() {
  SetVideoAdLimit = 3;
  UseAD = UseBanner = true;
  UseGDPR = UseCCPA = false;
  AppID = BuildSettings::VideoAdsGameId;
  BannerPosition = engine::AdNetwork::BannerPosition::BottomCenter;
  Manager.Reset();
}
