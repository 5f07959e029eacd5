// The screen layout helpers on devices of different shapes: the safe-area
// panel and the UI scaler's width-or-height rule.
#include <gtest/gtest.h>

#include <memory>

#include "engine/device/Device.h"
#include "engine/device/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "shell/CanvasScaleFix.h"
#include "shell/UISafeArea.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A phone whose safe area leaves out a notch at the top and a gesture bar at
// the bottom (pixels from the lower-left corner, as phones report it).
class NotchedDevice : public Device {
 public:
  // The height is what remains after 60 pixels at the bottom and 100 at the top. On a screen 2400
  // high that is 2240, so the area ends at y = 2300.
  Rect SafeArea() const override { return Rect(0, 60, ScreenSize().x, ScreenSize().y - 60 - 100); }
};

class LayoutHelpersTest : public testing_support::EngineFixture {
 public:
  Vec2 screen{1080, 2400};
  bool notched = false;
  void Configure(EngineOptions& options) override {
    options.platform = std::make_unique<NullPlatform>(screen);
    // The kind of device depends on notched, so a test that wants the notch sets it before
    // Start().
    std::unique_ptr<Device> device = notched ? std::make_unique<NotchedDevice>() : std::make_unique<Device>();
    // SafeArea() above computes from this size, so the device gets the same one as the platform.
    device->ScreenSize(screen);
    options.device = std::move(device);
  }
  // Left empty so that the framework's own SetUp call starts nothing: a test first chooses screen
  // and notched, then calls Start().
  void SetUp() override {}
  void Start() { EngineFixture::SetUp(); }

  // No frame runs here, so the anchors a test reads right afterwards are those in place once
  // UISafeArea has been added.
  RectTransform* SafePanel() {
    GameObject* canvas = GetScene().CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* panel = GetScene().CreateObject("Panel", canvas);
    auto* rect = panel->AddComponent<RectTransform>();
    rect->Stretch();
    panel->AddComponent<UISafeArea>();
    return rect;
  }
  float MatchAfterStart() {
    GameObject* object = GetScene().CreateObject("Canvas");
    object->AddComponent<RectTransform>();
    auto* canvas = object->AddComponent<Canvas>();
    // 0.5 is neither expected answer, so a 0 or 1 read back must have been written by
    // CanvasScaleFix.
    canvas->MatchWidthOrHeight(0.5f);
    object->AddComponent<CanvasScaleFix>();
    Frames(1);
    return canvas->MatchWidthOrHeight();
  }
};

}  // namespace

TEST_F(LayoutHelpersTest, ThePanelCoversTheSafeArea) {
  Start();
  RectTransform* whole = SafePanel();
  EXPECT_EQ(whole->AnchorMin(), Vec2(0, 0)) << "no notch: the whole screen";
  EXPECT_EQ(whole->AnchorMax(), Vec2(1, 1));
  // Ends the first engine by hand so that a second one can start with the other device in the same
  // test.
  TearDown();

  notched = true;
  Start();
  RectTransform* safe = SafePanel();
  EXPECT_EQ(safe->AnchorMin(), Vec2(0, 60 / 2400.0f));
  // Anchors are fractions of the screen: the bottom is 60 / 2400 = 0.025 and the top (60 + 2240) /
  // 2400, about 0.958.
  EXPECT_EQ(safe->AnchorMax(), Vec2(1, 2300 / 2400.0f));
  EXPECT_EQ(safe->GetGameObject().GetComponent<UISafeArea>()->LastSafeArea, Rect(0, 60, 1080, 2240));
}

TEST_F(LayoutHelpersTest, TheUiFollowsTheHeightFromThreeQuartersWideOn) {
  // A match of 0 follows the width and 1 the height. The neighbours 739 and 740 over 1000 pin down
  // where the rule switches.
  const struct {
    Vec2 screen;
    float match;
  } cases[] = {
      {{1080, 1920}, 0},                     // 9:16 phone, 0.5625: the width
      {{450, 800}, 0},                       // the desktop's phone-shaped window
      {{740, 1000}, 1},                      // exactly 0.74: the height
      {{739, 1000}, 0},  {{1536, 2048}, 1},  // 3:4 tablet
      {{1280, 800}, 1},                      // a wide desktop window
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
    screen = c.screen;
    Start();
    EXPECT_EQ(MatchAfterStart(), c.match);
    TearDown();
  }
}

TEST_F(LayoutHelpersTest, AResizedWindowGetsTheRuleAgain) {
  screen = {450, 800};
  Start();
  GameObject* object = GetScene().CreateObject("Canvas");
  object->AddComponent<RectTransform>();
  auto* canvas = object->AddComponent<Canvas>();
  object->AddComponent<CanvasScaleFix>();
  Frames(1);
  EXPECT_EQ(canvas->MatchWidthOrHeight(), 0);
  // The cast holds because Configure installs a NullPlatform. The shape goes from 0.5625 to 1.6,
  // across the switching point, with the same canvas kept.
  static_cast<NullPlatform&>(GetEngine().GetPlatform()).SetScreenSize({1280, 800});
  Frames(2);
  EXPECT_EQ(canvas->MatchWidthOrHeight(), 1);
}
