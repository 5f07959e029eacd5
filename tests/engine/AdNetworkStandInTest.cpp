#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/sdk/AdNetworkStandIn.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/SdkServices.h"
#include "tests/engine/ExpectRect.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using Result = AdNetwork::ShowResult;

namespace {

class AdNetworkStandInTest : public testing_support::EngineFixture, public AdNetwork::Listener {
 public:
  void SetUp() override {
    EngineFixture::SetUp();
    Log::SetEcho(false);
    // Start from default settings, so that a test has to state only the fills it changes.
    Settings() = AdStandInSettings{};
    Network().AddListener(this);
  }
  void TearDown() override {
    // Taken off before the base tear-down, because Network() is reached through the engine.
    Network().RemoveListener(this);
    Log::SetEcho(true);
    EngineFixture::TearDown();
  }

  void OnAdReady(const std::string& placement) override { heard.push_back("ready " + placement); }
  void OnAdStarted(const std::string& placement) override { heard.push_back("started " + placement); }
  void OnAdFinished(const std::string& placement, Result result) override {
    // Indexed by the number of the enumerator, so the order must match ShowResult: 0 failed, 1
    // skipped, 2 finished. Reordering the enum would mislabel results here without a compile
    // error.
    static const char* names[] = {"failed", "skipped", "finished"};
    heard.push_back(std::string(names[int(result)]) + " " + placement);
  }
  void OnAdError(const std::string& message) override { heard.push_back("error " + message); }

  AdStandInSettings& Settings() { return GetEngine().Sdk().AdSettings(); }
  // The cast to a reference throws std::bad_cast if the engine holds another kind of network, so a
  // wrong setup fails at once.
  AdNetworkStandIn& Network() { return dynamic_cast<AdNetworkStandIn&>(GetEngine().Sdk().AdNetwork()); }
  AdOverlay& Overlay() { return GetEngine().Sdk().Overlay(); }
  // Returns a reference into the live settings, so assigning to it changes what the network will
  // do. A misspelt name throws instead of quietly leaving the defaults in force.
  AdFill& FillOf(const char* placement) {
    for (auto& p : Settings().placements)
      if (p.name == placement) return p.fill;
    throw std::runtime_error("no such placement");
  }
  // The screen box of the first picture drawn from that texture in the last frame.
  std::optional<Rect> Drawn(const std::string& texture) {
    // The cast is unchecked and relies on the fixture running with the null renderer. A texture
    // that was not drawn gives nullopt, and callers that need the picture use value(), which then
    // throws and fails the test.
    for (const DrawRecord& r : static_cast<NullRenderBackend&>(GetEngine().Renderer()).LastFrame())
      if (r.kind == DrawRecord::Kind::Sprite && r.texture == texture) return r.rect;
    return std::nullopt;
  }
  // Shows a placement that is ready and lets the started notification arrive.
  void ShowReady(const char* placement) {
    // A failed ASSERT leaves only this helper, and the calling test carries on after it.
    ASSERT_TRUE(StepUntil(600, [&] { return Network().IsReady(placement); }));
    // Drops the ready notifications gathered while waiting, so that the started one can be
    // compared as the whole list.
    heard.clear();
    Network().Show(placement);
    EXPECT_TRUE(heard.empty()) << "nothing is heard inside Show";
    EXPECT_TRUE(Overlay().IsOpen());
    Frames(1);
    EXPECT_EQ(heard, std::vector<std::string>{std::string("started ") + placement});
    heard.clear();
  }

  std::vector<std::string> heard;
};

}  // namespace

// The rewarded video is checked on both sides of its 2 s: not ready at 1.9 s, ready at 2.1 s. The
// long wait afterwards shows that no ready notification is repeated and that the video never
// loads.
TEST_F(AdNetworkStandInTest, PlacementsGetReadyAfterTheirSecondsAndSayItOnce) {
  FillOf("rewardedVideo").seconds = 2;
  FillOf("video").mode = AdFill::Mode::Never;
  Network().Initialize("1234567", false);
  EXPECT_FALSE(Network().IsReady("rewardedVideo"));
  Step(1.9);
  EXPECT_FALSE(Network().IsReady("rewardedVideo"));
  Step(0.2);
  EXPECT_TRUE(Network().IsReady("rewardedVideo"));
  Step(60);
  EXPECT_FALSE(Network().IsReady("video")) << "a placement set to never stays loading";
  EXPECT_EQ(heard, (std::vector<std::string>{"ready banner", "ready rewardedVideo"}));
}

TEST_F(AdNetworkStandInTest, RewardedVideoFinishesOnlyWhenClosedAfterItsCountdown) {
  struct Case {
    double watchSeconds;
    const char* heard;
  };
  // Closing after 3 s falls inside the countdown and counts as skipped; 10.05 s falls just beyond
  // it and counts as finished. The same Close call is used for both, so the time watched alone
  // decides the result.
  for (Case c : {Case{3, "skipped rewardedVideo"}, Case{10.05, "finished rewardedVideo"}}) {
    // The second case goes on with the network left by the first, which also proves that a showing
    // can follow a showing.
    if (!Network().IsInitialized()) Network().Initialize("1234567", false);
    ShowReady("rewardedVideo");
    EXPECT_TRUE(Overlay().CanClose()) << "a rewarded video may be closed early, at the cost of its reward";
    Step(c.watchSeconds);
    ASSERT_TRUE(Overlay().Close());
    EXPECT_TRUE(heard.empty()) << "the result comes in the next frame";
    EXPECT_FALSE(Network().IsReady("rewardedVideo")) << "the next ad loads after a showing";
    Frames(1);
    EXPECT_EQ(heard, std::vector<std::string>{c.heard}) << c.watchSeconds;
    // Long enough for the next ad to load, which the following pass of the loop needs.
    Step(1.1);
    EXPECT_TRUE(Network().IsReady("rewardedVideo"));
  }
}

TEST_F(AdNetworkStandInTest, SkippableVideoCanBeSkippedOnlyAfterItsSkipSecond) {
  Network().Initialize("1234567", false);
  ShowReady("video");
  // A Close before the skip second returns false and leaves the ad open, so the same ad can be
  // closed 0.2 s later. The video's full length has not passed by then, hence the skipped result.
  Step(4.9);
  EXPECT_FALSE(Overlay().Close());
  Step(0.2);
  EXPECT_TRUE(Overlay().Close());
  Frames(1);
  EXPECT_EQ(heard, std::vector<std::string>{"skipped video"});
}

TEST_F(AdNetworkStandInTest, FailedLoadsAndRefusedShowsReportAnErrorAndAFailedFinish) {
  // The two failures are set for different times, 0.5 s for the video and 1 s for the rewarded
  // video, which fixes the order of their errors below.
  FillOf("rewardedVideo") = {AdFill::Mode::NoFill, 1, ""};
  FillOf("video") = {AdFill::Mode::Fail, 0.5f, "Network down"};
  // Before Initialize a Show still gets a full answer: the reason first, then a failed finish, so
  // a game waiting for the finish is not left hanging.
  Network().Show("video");
  Frames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"error the ad network is not initialised", "failed video"}));

  heard.clear();
  Network().Initialize("1234567", false);
  Step(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"error Network down (placement video)",
                                             "error No fill (placement rewardedVideo)", "ready banner"}));
  // Four grounds for refusal: a failed load, no fill, a banner that is loaded but cannot be shown
  // full-screen, and an unknown name. The wording of the error is left open; the pair of
  // notifications is what counts.
  for (const char* placement : {"video", "rewardedVideo", "banner", "nosuch"}) {
    heard.clear();
    Network().Show(placement);
    EXPECT_FALSE(Overlay().IsOpen());
    Frames(1);
    // Asserted, not just expected, because heard[1] below would be out of range on a shorter list.
    ASSERT_EQ(heard.size(), 2u) << placement;
    EXPECT_EQ(heard[1], std::string("failed ") + placement);
  }
}

TEST_F(AdNetworkStandInTest, MetadataIsRecordedInOrderAndAGameIdIsRequired) {
  Network().Initialize("", false);
  Frames(1);
  EXPECT_FALSE(Network().IsInitialized());
  EXPECT_EQ(heard, std::vector<std::string>{"error Initialization failed: invalid game ID"});

  Network().Initialize("1234567", true);
  // Both records use the key "consent" under different categories, so neither may replace the
  // other.
  Network().SetMetaData("gdpr", "consent", "false");
  Network().SetMetaData("privacy", "consent", "true");
  EXPECT_TRUE(Network().TestMode());
  EXPECT_EQ(Network().MetaData(), (std::vector<AdNetworkStandIn::MetaDataRecord>{{"gdpr", "consent", "false"},
                                                                                 {"privacy", "consent", "true"}}));
}

TEST_F(AdNetworkStandInTest, BannerShowsAtItsPositionAndHidesWithoutUnloading) {
  Network().Initialize("1234567", false);
  Network().ShowBanner("banner");
  Frames(1);
  EXPECT_EQ(heard, std::vector<std::string>{"error banner placement banner is not ready"});
  EXPECT_FALSE(Drawn("AdStandIn/banner"));

  Step(1.1);
  Network().ShowBanner("banner");
  Frames(1);
  // 320 x 50 dp on a 720 x 1280 screen, on the bottom edge, centred.
  ExpectRect(Drawn("AdStandIn/banner").value(), Rect(40, 1180, 640, 100));

  struct Case {
    AdNetwork::BannerPosition position;
    Rect rect;
  };
  // The expected boxes follow from the 640 x 100 banner on the 720 x 1280 screen: the right edge
  // gives x = 720 - 640 = 80, and the centre gives x = 80 / 2 = 40 and y = (1280 - 100) / 2 = 590.
  for (Case c : {Case{AdNetwork::BannerPosition::TopLeft, Rect(0, 0, 640, 100)},
                 Case{AdNetwork::BannerPosition::TopRight, Rect(80, 0, 640, 100)},
                 Case{AdNetwork::BannerPosition::Center, Rect(40, 590, 640, 100)}}) {
    Network().SetBannerPosition(c.position);
    // Hidden and shown again without any loading time in between, which works only because the
    // banner stays loaded.
    Network().HideBanner();
    Frames(1);
    EXPECT_FALSE(Drawn("AdStandIn/banner"));
    Network().ShowBanner("banner");
    Frames(1);
    ExpectRect(Drawn("AdStandIn/banner").value(), c.rect);
  }
  EXPECT_TRUE(Network().IsReady("banner")) << "hiding keeps the banner loaded";
}
