#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/MobileAdsMgr.h"
#include "engine/core/Log.h"
#include "tests/ads/AdsFixture.h"

namespace {

class MobileAdsMgrTest : public testing_support::AdsFixture {
 public:
  void StartMobileAds() {
    MobileAdsMgr::Init();
    Frames(2);
  }
  MobileAdsMgr& Mobile() { return *MobileAdsMgr::Manager; }
  std::vector<std::string> warnings;
  void ListenForWarnings() {
    engine::Log::SetListener([this](engine::Log::Level level, std::string_view line) {
      if (level == engine::Log::Level::Warning) warnings.emplace_back(line);
    });
  }
  // The listener holds a pointer to this fixture, so it is taken off before the engine goes down
  // and can log anything more.
  void TearDown() override {
    engine::Log::SetListener(nullptr);
    AdsFixture::TearDown();
  }
};

TEST_F(MobileAdsMgrTest, AskingWhileAnInterstitialStillLoadsStartsTheLoadAgain) {
  UseAds("mobile.interstitial=ready:2");
  StartMobileAds();
  Step(1.5);
  EXPECT_FALSE(Mobile().IsReadyInterstitial());
  Step(1);  // 2.5 s after the first load, 1 s after the new one
  // The first load was due at 2 s, but the ask at 1.5 s began a new one, due at 3.5 s: nothing is
  // loaded at 2.5 s, and it is ready at 3.7 s. The flag is read here because calling
  // IsReadyInterstitial() would start the load over once more.
  EXPECT_FALSE(Mobile().m_bInterstitialLoadOK);
  Step(1.2);
  EXPECT_TRUE(Mobile().IsReadyInterstitial());
}

TEST_F(MobileAdsMgrTest, InterstitialLoadFailureIsLoggedWithTheSdkMessageAndTheNextAskLoadsAgain) {
  UseAds("mobile.interstitial=fail:Network error");
  ListenForWarnings();
  int failed = 0;
  StartMobileAds();
  Mobile().CallbackInterstitialLoadFailed = [&] { ++failed; };
  Step(1.5);
  EXPECT_EQ(failed, 1);
  EXPECT_NE(std::find(warnings.begin(), warnings.end(), "OnInterstitialLoadFailed : Network error"), warnings.end());
  UseAds("");
  // This ask returns false but begins a new load, which the settings just applied let succeed.
  EXPECT_FALSE(Mobile().IsReadyInterstitial());
  Step(1.5);
  EXPECT_TRUE(Mobile().IsReadyInterstitial());
}

TEST_F(MobileAdsMgrTest, BannerLoadsOnceForTwoShowsAndStaysOffWhenHiddenBeforeItLoads) {
  struct Case {
    const char* name;
    bool hideBeforeLoaded;
    int drawn;
  };
  for (const Case& c : {Case{"shown when loaded", false, 1}, Case{"hidden before loaded", true, 0}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    StartMobileAds();
    EXPECT_TRUE(Mobile().ShowBanner());
    engine::MobileAd* first = Mobile().m_BannerView.get();
    EXPECT_TRUE(Mobile().ShowBanner());
    EXPECT_EQ(Mobile().m_BannerView.get(), first) << "one load only";
    if (c.hideBeforeLoaded) Mobile().HideBanner();
    Step(1.5);
    EXPECT_TRUE(Mobile().m_bBannerInit);
    EXPECT_EQ(BannersDrawn(), c.drawn);
    Mobile().HideBanner();
    // Hiding keeps the loaded banner, so this show needs one frame and no new load.
    Mobile().ShowBanner();
    Frames(1);
    EXPECT_EQ(BannersDrawn(), 1) << "shown again without loading";
    EXPECT_EQ(Mobile().m_BannerView.get(), first);
  }
}

TEST_F(MobileAdsMgrTest, RewardedAdAnswersOnceOnEveryPath) {
  struct Case {
    const char* name;
    const char* ads;
    bool watch;
    std::vector<bool> answers;
  };
  const std::vector<Case> cases = {
      {"watched", "", true, {true}},
      {"closed early", "", false, {false}},
      {"failed to load", "mobile.rewarded=fail:No network", false, {false}},
      {"loads too late", "mobile.rewarded=ready:5", false, {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    UseAds(c.ads);
    MobileAdsMgr::VideoID = "unit";
    StartMobileAds();
    std::vector<bool> answers;
    ASSERT_TRUE(Mobile().ShowRewardedVideo(true, [&](bool r) { answers.push_back(r); }));
    // A refused request here returns false and its callback is not run: both lambdas push to the
    // same list, yet one answer is expected. GlobalAdManager differs, as it answers a refused
    // caller with false.
    EXPECT_FALSE(Mobile().ShowRewardedVideo(true, [&](bool r) { answers.push_back(r); })) << "one at a time";
    const bool loads = std::string(c.ads).empty();
    if (loads && c.watch)
      WatchToTheEnd();
    else if (loads)
      CloseEarly();
    // Six seconds outlast the five that the last row's load takes, so an ad arriving after the
    // answer would be noticed.
    Step(6);
    EXPECT_EQ(answers, c.answers);
    EXPECT_FALSE(Overlay().IsOpen()) << "an ad that loads after the wait is not shown";
    EXPECT_FALSE(Mobile().IsBusy());
  }
}

TEST_F(MobileAdsMgrTest, WithoutARewardedUnitItWarnsAndAnswersNoReward) {
  ListenForWarnings();
  MobileAdsMgr::VideoID = "";
  StartMobileAds();
  std::vector<bool> answers;
  ASSERT_TRUE(Mobile().ShowRewardedVideo(false, [&](bool r) { answers.push_back(r); }));
  EXPECT_TRUE(answers.empty());
  Frames(1);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                          [](const std::string& w) { return w.find("rewarded unit ID") != std::string::npos; }),
            1);
}

TEST_F(MobileAdsMgrTest, QuitDestroysTheAdObjects) {
  MobileAdsMgr::VideoID = "unit";
  StartMobileAds();
  Mobile().ShowBanner();
  Mobile().ShowRewardedVideo(true, [](bool) {});
  Step(0.5);
  ASSERT_TRUE(Mobile().m_BannerView && Mobile().m_Interstitial && Mobile().m_Video);
  GetEngine().NotifyQuit();
  EXPECT_FALSE(Mobile().m_BannerView || Mobile().m_Interstitial || Mobile().m_Video);
  // Time for loads begun before the quit to finish, had they been left running.
  Step(2);
  EXPECT_FALSE(Overlay().IsOpen());
  EXPECT_EQ(BannersDrawn(), 0);
}

}  // namespace
