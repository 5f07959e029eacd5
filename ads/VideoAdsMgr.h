// The video ad adapter: the placement ad network behind the few operations
// GlobalAdManager chooses between. It serves a skippable video, a banner and
// a rewarded video by placement name, polls the network every 0.25 s until a
// placement is ready, and keeps a gap of some minutes between non-forced
// videos.
//
// One full-screen request at a time. A request whose placement is not ready
// within kReadyWaitSeconds gives up: the player tapped for an ad a moment
// ago, and an ad that opened much later would land in the middle of
// whatever they do next. One whose placement has nothing (no fill, a failed
// load) gives up at the next readiness test, so the other network is asked
// without the player waiting for nothing. Every accepted rewarded request ends in exactly one
// answer: its callback, or its notShown handler when one was given and the
// ad never went on screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/sdk/AdNetwork.h"

namespace engine {
class AdNetwork;
}

class VideoAdsMgr : public engine::Component,
                    public engine::SceneManager<VideoAdsMgr>,
                    public engine::AdNetwork::Listener {
 public:
  // Minutes after a video or rewarded video started during which no
  // non-forced video is shown.
  static inline int32_t SetVideoAdLimit = 3;
  static inline bool UseAD = true;
  static inline bool UseBanner = true;
  // Consent values handed to the network under "gdpr" and "privacy"; the
  // start-up sequence sets both before GlobalAdManager starts this adapter.
  static inline bool UseGDPR = false;
  static inline bool UseCCPA = false;
  // The game ID at the network (a build setting).
  static std::string AppID;
  static inline engine::AdNetwork::BannerPosition BannerPosition = engine::AdNetwork::BannerPosition::BottomCenter;
  // The name of the object made to carry Manager.
  static constexpr const char* kManagerName = "VideoAdsMgr";

  // Between two readiness tests.
  static constexpr float kPollSeconds = 0.25f;
  // How long a full-screen request waits for its placement, and then for
  // the network to put it on screen, before it counts as not shown.
  static constexpr float kReadyWaitSeconds = 3;

  std::string video_id = "video";
  std::string banner_id = "banner";
  std::string rewardedVideo_id = "rewardedVideo";
  // The pending rewarded callback: true when the video was watched to the end.
  std::function<void(bool)> RewardedVideoFinished;
  // Runs when the player closes a rewarded video before its end, just
  // before its callback hears false.
  std::function<void()> CallbackRewardedVideoClosedEarly;
  // Runs on every error the network reports.
  std::function<void()> CallbackRewardedVideoLoadFailed;
  // No non-forced video before this game time (seconds); the creation time at first.
  double NotADTime = 0;
  bool m_bBannerInit = false;
  bool m_bBannerShow = false;
  bool m_bInit = false;

  // Finds the live instance, or makes an object "VideoAdsMgr" carrying one,
  // and starts it; nothing when there is one already.
  static void Init();
  // Once: starts the network with AppID and hands over the consent values.
  void Startup();

  // False when ads or the banner are off; true once the banner is wanted.
  bool ShowBanner();
  void HideBanner();
  // False when declined (ads off or within the gap, unless forced, or another
  // request still under way); true when the request waits for its placement.
  // notShown runs instead of nothing when the video never went on screen.
  bool ShowVideo(bool ForceShow, std::function<void()> notShown = {});
  // As ShowVideo; _callbackRewardedVideoFinished gets true when watched to the
  // end, false when closed early or not shown (notShown, when given, takes
  // the not-shown case instead).
  bool ShowRewardedVideo(bool ForceShow, std::function<void(bool)> _callbackRewardedVideoFinished,
                         std::function<void()> notShown = {});
  // The network's readiness of "rewardedVideo" (true) or "video" (false).
  bool IsReadyVideo(bool rewardedVideo) const;
  // A full-screen request is waiting for its placement or on screen.
  bool IsBusy() const { return request_ != Request::None; }

  static void ResetForTests();

  // The network's notifications.
  void OnAdReady(const std::string& placement) override;
  void OnAdStarted(const std::string& placement) override;
  void OnAdFinished(const std::string& placement, engine::AdNetwork::ShowResult result) override;
  void OnAdError(const std::string& message) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  enum class Request { None, Waiting, Showing, OnScreen };

  engine::AdNetwork& Network() const;
  double Now() const;
  bool Accept(bool ForceShow);
  engine::Routine WaitAndShow(std::string placement, uint64_t serial);
  engine::Routine WaitForBanner();
  void ShowBannerNow();
  // The request ends without an ad on screen.
  void NotShown(const std::string& why);

  engine::AdNetwork* network_ = nullptr;
  Request request_ = Request::None;
  // Numbers the accepted requests, so that a routine knows whether its own is still under way.
  uint64_t serial_ = 0;
  std::function<void()> notShown_;
};
