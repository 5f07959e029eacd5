#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/MobileAdsStandIn.h"
#include "engine/sdk/SdkServices.h"
#include "tests/engine/ExpectRect.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class MobileAdsStandInTest : public testing_support::EngineFixture {
 public:
  void SetUp() override {
    // The base sets up first because the next lines reach into the engine it provides.
    EngineFixture::SetUp();
    Log::SetEcho(false);
    GetEngine().Sdk().AdSettings() = AdStandInSettings{};
  }
  void TearDown() override {
    // Echo is a static setting that would otherwise stay off for tests that run later in the same
    // process.
    Log::SetEcho(true);
    EngineFixture::TearDown();
  }

  AdStandInSettings& Settings() { return GetEngine().Sdk().AdSettings(); }
  // A cast to a reference throws std::bad_cast if another implementation is installed, so the test
  // fails at once.
  MobileAdsStandIn& Sdk() { return dynamic_cast<MobileAdsStandIn&>(GetEngine().Sdk().MobileAds()); }
  AdOverlay& Overlay() { return GetEngine().Sdk().Overlay(); }

  // An ad object whose every handler writes what it heard.
  std::unique_ptr<MobileAd> Listened(std::unique_ptr<MobileAd> ad) {
    // The handlers capture the fixture, so an ad must not outlive it; the tests hold their ads in
    // locals, which go before TearDown.
    ad->OnLoaded([this] { heard.push_back("loaded"); });
    ad->OnFailedToLoad([this](const std::string& message) { heard.push_back("failed " + message); });
    ad->OnClosed([this] { heard.push_back("closed"); });
    ad->OnRewardEarned([this] { heard.push_back("reward"); });
    return ad;
  }
  // Looks at the last frame drawn, so a change shows up here after another frame has run. Without
  // a banner sprite the result is empty, and value() on it throws.
  std::optional<Rect> DrawnBanner() {
    for (const DrawRecord& r : static_cast<NullRenderBackend&>(GetEngine().Renderer()).LastFrame())
      if (r.kind == DrawRecord::Kind::Sprite && r.texture == "AdStandIn/banner") return r.rect;
    return std::nullopt;
  }

  std::vector<std::string> heard;
};

}  // namespace

TEST_F(MobileAdsStandInTest, InitialisationCompletesInTheNextFrameAndRecordsThePauseOption) {
  bool done = false;
  Sdk().SetiOSAppPauseOnBackground(true);
  Sdk().Initialize([&] { done = true; });
  EXPECT_FALSE(done);
  Frames(1);
  EXPECT_TRUE(done);
  EXPECT_TRUE(Sdk().IsInitialized());
  EXPECT_TRUE(Sdk().PauseOnBackground());
}

TEST_F(MobileAdsStandInTest, LoadsAnswerAsTheSettingsSay) {
  struct Case {
    const char* name;
    AdFill fill;
    std::string unitId;
    std::vector<std::string> heard;  // after 30 s
  };
  const std::vector<Case> cases = {
      {"ready", {AdFill::Mode::Ready, 2, ""}, "unit", {"loaded"}},
      {"no fill", {AdFill::Mode::NoFill, 1, ""}, "unit", {"failed No fill"}},
      {"failure", {AdFill::Mode::Fail, 1, "Network error"}, "unit", {"failed Network error"}},
      {"never", {AdFill::Mode::Never, 1, ""}, "unit", {}},
      {"no unit ID", {}, "", {"failed Invalid request: the ad unit ID is empty"}},
  };
  for (const Case& c : cases) {
    heard.clear();
    Settings().mobileInterstitial = c.fill;
    auto ad = Listened(Sdk().CreateInterstitial(c.unitId));
    // The fill alone does not decide it: an empty unit ID fails whatever the mode.
    const bool loads = c.fill.mode == AdFill::Mode::Ready && !c.unitId.empty();
    ad->Load();
    Frames(1);
    EXPECT_FALSE(ad->IsLoaded()) << c.name;
    if (loads) {
      Step(2);
      EXPECT_TRUE(ad->IsLoaded()) << c.name;
    }
    // The long wait shows that Never stays silent and that the other cases answer exactly once.
    Step(30);
    EXPECT_EQ(heard, c.heard) << c.name;
    EXPECT_EQ(ad->IsLoaded(), loads) << c.name;
  }
}

TEST_F(MobileAdsStandInTest, InterstitialClosesOnlyAfterItsCountdownAndIsUsedUp) {
  auto ad = Listened(Sdk().CreateInterstitial("unit"));
  ad->Show();
  EXPECT_FALSE(Overlay().IsOpen()) << "an interstitial that is not loaded shows nothing";
  ad->Load();
  Step(1.1);
  ad->Show();
  ASSERT_TRUE(Overlay().IsOpen());
  // Showing uses up the load at once, while the panel is still open.
  EXPECT_FALSE(ad->IsLoaded());
  // Close is refused at 4.9 s and accepted at 5.1 s.
  Step(4.9);
  EXPECT_FALSE(Overlay().Close());
  Step(0.2);
  ASSERT_TRUE(Overlay().Close());
  // Close does not call the handler itself; "closed" arrives with the next frame.
  EXPECT_EQ(heard, std::vector<std::string>{"loaded"});
  Frames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "closed"}));
  EXPECT_FALSE(ad->IsLoaded()) << "the next one needs a load of its own";
}

TEST_F(MobileAdsStandInTest, RewardedAdEarnsItsRewardOnlyWhenWatchedToTheEnd) {
  struct Case {
    double watchSeconds;
    std::vector<std::string> heard;
  };
  // Closing at 4 s is allowed but forfeits the reward; at 10.05 s the reward is heard before the
  // close.
  for (const Case& c : {Case{4, {"closed"}}, Case{10.05, {"reward", "closed"}}}) {
    auto ad = Listened(Sdk().CreateRewardedAd("unit"));
    ad->Load();
    Step(1.1);
    heard.clear();
    ad->Show();
    Step(c.watchSeconds);
    ASSERT_TRUE(Overlay().Close());
    Frames(1);
    EXPECT_EQ(heard, c.heard) << c.watchSeconds;
  }
}

TEST_F(MobileAdsStandInTest, BannerViewAppearsWhenLoadedAtItsPositionAndHidesWhenAsked) {
  auto bottom = Listened(Sdk().CreateBannerView("unit", MobileAd::Size{}, MobileAd::Position::Bottom));
  bottom->Load();
  Frames(1);
  EXPECT_FALSE(DrawnBanner());
  Step(1.1);
  EXPECT_EQ(heard, std::vector<std::string>{"loaded"});
  // Centred and flush with the bottom: 40 + 640 + 40 = 720 wide, 1180 + 100 = 1280 high.
  ExpectRect(DrawnBanner().value(), Rect(40, 1180, 640, 100));

  bottom->Hide();
  Frames(1);
  EXPECT_FALSE(DrawnBanner());
  bottom->Show();
  Frames(1);
  EXPECT_TRUE(DrawnBanner()) << "shown again without a new load";
  bottom.reset();
  Frames(1);
  EXPECT_FALSE(DrawnBanner()) << "destroying the view takes it off the screen";

  // Hidden while it loads: it stays off the screen once loaded.
  auto topRight = Sdk().CreateBannerView("unit", MobileAd::Size{300, 50}, MobileAd::Position::TopRight);
  topRight->Load();
  topRight->Hide();
  Step(1.1);
  EXPECT_FALSE(DrawnBanner());
  // Hide did not cancel the load, so Show needs no second one.
  topRight->Show();
  Frames(1);
  // 300 x 50 is drawn at twice its size, and 120 + 600 = 720 puts it against the right edge.
  ExpectRect(DrawnBanner().value(), Rect(120, 0, 600, 100));
}

TEST_F(MobileAdsStandInTest, DestroyedAdObjectsHearNothingMore) {
  // Destroyed while loading: its load never answers.
  auto loading = Listened(Sdk().CreateInterstitial("unit"));
  loading->Load();
  loading->Destroy();
  Step(2);
  loading->Load();  // ignored with a log line
  Step(2);
  EXPECT_TRUE(heard.empty());

  // Destroyed while on screen: the panel goes and the game gets its input back.
  auto showing = Listened(Sdk().CreateRewardedAd("unit"));
  showing->Load();
  Step(1.1);
  showing->Show();
  ASSERT_TRUE(Overlay().IsOpen());
  // Drops "loaded", so the final check covers what follows the destruction: neither "closed" nor
  // "reward".
  heard.clear();
  showing.reset();
  EXPECT_FALSE(Overlay().IsOpen());
  Step(1);
  EXPECT_TRUE(heard.empty());
}
