#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/VideoAdsMgr.h"
#include "engine/core/Log.h"
#include "engine/sdk/AdNetworkStandIn.h"
#include "engine/sdk/SdkServices.h"
#include "tests/ads/AdsFixture.h"

namespace {

class VideoAdsMgrTest : public testing_support::AdsFixture {
 public:
  void StartVideoAds() {
    VideoAdsMgr::Init();
    Step(2);
  }
  VideoAdsMgr& Video() { return *VideoAdsMgr::Manager; }
  // A cast to a reference throws std::bad_cast if another network is installed, so a wrong set-up
  // cannot pass unnoticed.
  engine::AdNetworkStandIn& Network() { return dynamic_cast<engine::AdNetworkStandIn&>(GetEngine().Sdk().AdNetwork()); }
};

TEST_F(VideoAdsMgrTest, StartsTheNetworkWithTheGameIdAndTheConsentValuesInOrder) {
  VideoAdsMgr::UseGDPR = true;
  VideoAdsMgr::UseCCPA = false;
  StartVideoAds();
  EXPECT_TRUE(Network().IsInitialized());
  EXPECT_FALSE(Network().TestMode());
  EXPECT_EQ(Network().GameId(), VideoAdsMgr::AppID);
  using Record = engine::AdNetworkStandIn::MetaDataRecord;
  // Comparing whole vectors checks the order as well, and that no third record was sent.
  EXPECT_EQ(Network().MetaData(), (std::vector<Record>{{"gdpr", "consent", "true"}, {"privacy", "consent", "false"}}));
}

TEST_F(VideoAdsMgrTest, WithoutAGameIdItWarnsAndServesNothing) {
  std::vector<std::string> warnings;
  engine::Log::SetListener([&](engine::Log::Level level, std::string_view line) {
    if (level == engine::Log::Level::Warning) warnings.emplace_back(line);
  });
  VideoAdsMgr::AppID = "";
  StartVideoAds();
  // Detached before the first ASSERT, which may leave the test while the listener still refers to
  // the local vector.
  engine::Log::SetListener(nullptr);
  EXPECT_FALSE(Network().IsInitialized());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("game ID"), std::string::npos);
  EXPECT_FALSE(Video().ShowRewardedVideo(true, [](bool) {}));
  EXPECT_FALSE(Video().IsReadyVideo(true));
}

TEST_F(VideoAdsMgrTest, NonForcedVideosKeepTheirGapWhileForcedOnesAreAlwaysTaken) {
  StartVideoAds();
  // In the first minutes of a run a non-forced video is welcome.
  ASSERT_TRUE(Video().ShowVideo(false));
  CloseEarly();
  struct Case {
    double after;  // seconds since that video started
    bool force;
    bool accepted;
  };
  // NotADTime is the moment from which a non-forced video is taken again, 180 seconds after the
  // last one started; subtracting the gap gives that start.
  const double started = Video().NotADTime - 180;
  for (const Case& c : {Case{30, false, false}, Case{179, false, false}, Case{181, false, true}}) {
    SCOPED_TRACE(c.after);
    // Steps to an absolute moment, so the time used by earlier cases does not add up: from 30 s to
    // 179 s it advances about 149 s. Half-second frames keep this short, and the cases lie a full
    // second from the limit, so an overshoot of one frame cannot cross it.
    Step(started + c.after - GetEngine().GetTime().Now(), 0.5f);
    const bool accepted = Video().ShowRewardedVideo(c.force, [](bool) {});
    EXPECT_EQ(accepted, c.accepted);
    if (accepted) CloseEarly();
  }
  // Right after that one, only a forced request is taken; it moves the gap on as well.
  const double gapEnd = Video().NotADTime;
  EXPECT_FALSE(Video().ShowVideo(false));
  Step(1);
  EXPECT_TRUE(Video().ShowVideo(true));
  CloseEarly();
  EXPECT_GT(Video().NotADTime, gapEnd);
  VideoAdsMgr::UseAD = false;
  EXPECT_FALSE(Video().ShowVideo(false));
  EXPECT_TRUE(Video().ShowVideo(true));
}

TEST_F(VideoAdsMgrTest, AFinishedNotificationResolvesThePendingCallbackOnce) {
  StartVideoAds();
  std::vector<bool> answers;
  ASSERT_TRUE(Video().ShowRewardedVideo(true, [&](bool r) { answers.push_back(r); }));
  WatchToTheEnd();
  // A late or repeated notification, for any placement, finds nothing pending.
  Video().OnAdFinished("video", engine::AdNetwork::ShowResult::Finished);
  Video().OnAdFinished("rewardedVideo", engine::AdNetwork::ShowResult::Skipped);
  EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(VideoAdsMgrTest, ARequestTheNetworkNeverAnswersEndsAfterTheBoundedWait) {
  UseAds("network=never");
  StartVideoAds();
  std::vector<bool> answers;
  ASSERT_TRUE(Video().ShowRewardedVideo(true, [&](bool r) { answers.push_back(r); }));
  // Stops half a second short of the limit; the one-second step further down then crosses it by
  // half a second.
  Step(VideoAdsMgr::kReadyWaitSeconds - 0.5);
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(Video().IsBusy());
  Step(1);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(Video().IsBusy());
  // The placement turning ready later opens nothing.
  Settings() = engine::AdStandInSettings{};
  Step(5);
  EXPECT_FALSE(Overlay().IsOpen());
}

TEST_F(VideoAdsMgrTest, APlacementThatHasNothingEndsTheRequestAtOnceAndNotAfterTheWait) {
  struct Case {
    const char* name;
    const char* ads;
    double askAt;     // seconds after the network starts
    double answerAt;  // when the network has said it has nothing
  };
  // The network answers one second after it starts.
  const std::vector<Case> cases = {
      {"no fill before the request", "network.rewardedVideo=nofill", 2, 2},
      {"no fill during the wait", "network.rewardedVideo=nofill", 0, 1},
      {"a load failure during the wait", "network.rewardedVideo=fail:Server down", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    UseAds(c.ads);
    VideoAdsMgr::Init();
    const double started = GetEngine().GetTime().Now();
    Step(c.askAt);
    int notShown = 0;
    ASSERT_TRUE(Video().ShowRewardedVideo(
        true, [](bool) {}, [&] { ++notShown; }));
    // For a request at 0 s that is answered at 1 s, the bound below comes to 1 + 0.25 + 0.05 = 1.3
    // s.
    ASSERT_TRUE(StepUntil(600, [&] { return notShown > 0; }));
    // The next readiness test sees it.
    EXPECT_LE(GetEngine().GetTime().Now() - started, c.answerAt + VideoAdsMgr::kPollSeconds + 0.05);
    EXPECT_FALSE(Video().IsBusy());
    // Outlasts the full wait, to show that its expiry does not report the same request a second
    // time.
    Step(VideoAdsMgr::kReadyWaitSeconds);
    EXPECT_EQ(notShown, 1);
  }
}

TEST_F(VideoAdsMgrTest, ReadinessIsTestedEveryQuarterSecondAndNetworkErrorsAreLoggedWithTheirMessage) {
  std::vector<std::string> warnings;
  engine::Log::SetListener([&](engine::Log::Level level, std::string_view line) {
    if (level == engine::Log::Level::Warning) warnings.emplace_back(line);
  });
  // Frames of 1/64 s fall exactly on every quarter second.
  constexpr float kFrame = 1.0f / 64;
  // 1.1 s lies between the readiness tests at 1.0 s and 1.25 s. The failing video placement only
  // supplies the logged error; the request goes to the other one.
  UseAds("network.rewardedVideo=ready:1.1; network.video=fail:Server down");
  VideoAdsMgr::Init();
  const double asked = GetEngine().GetTime().Now();
  ASSERT_TRUE(Video().ShowRewardedVideo(true, [](bool) {}));
  // Eighty frames of 1/64 s make 1.25 s with no rounding error, since 1/64 is exact in binary.
  ASSERT_TRUE(StepUntil(
      200, [&] { return Overlay().IsOpen(); }, kFrame));
  // Ready at 1.1 s, seen by the test at 1.25 s.
  EXPECT_NEAR(GetEngine().GetTime().Now() - asked, 1.25, kFrame);
  engine::Log::SetListener(nullptr);
  EXPECT_NE(std::find(warnings.begin(), warnings.end(), "OnAdError : Server down (placement video)"), warnings.end());
}

TEST_F(VideoAdsMgrTest, BannerWaitsForItsPlacementAndAHideBeforeThenKeepsItOff) {
  struct Case {
    const char* name;
    bool hideBeforeReady;
    int drawn;
  };
  for (const Case& c : {Case{"shown when ready", false, 1}, Case{"hidden before ready", true, 0}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    UseAds("network.banner=ready:2");
    VideoAdsMgr::Init();
    EXPECT_TRUE(Video().ShowBanner());
    // Asking twice before the placement is ready must still draw one banner, and a single hide
    // must cancel both requests.
    EXPECT_TRUE(Video().ShowBanner());
    if (c.hideBeforeReady) Video().HideBanner();
    Step(3);
    // The placement counts as ready even when the banner was hidden meanwhile, which is what lets
    // the later call show it at once.
    EXPECT_TRUE(Video().m_bBannerInit);
    EXPECT_EQ(BannersDrawn(), c.drawn);
    // Once ready, showing again is immediate.
    Video().HideBanner();
    EXPECT_TRUE(Video().ShowBanner());
    Frames(1);
    EXPECT_EQ(BannersDrawn(), 1);
  }
}

}  // namespace
