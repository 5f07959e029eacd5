/*
 * Checks the overlay that puts full-screen ads and banners over a game: who gets the input, when
 * an ad may be closed, what is drawn and what the closing callback reports. The fixture opens a 10
 * s ad, injects touches and back keys, and keeps the callback's answers in `closed`. A probe
 * component and a full-screen game button stand for the game below and show whether input got past
 * the ad. Texts and pictures are read from the null renderer's last frame, so a frame must run
 * before a change can be seen there.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/SdkServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// What the game below the ad reads of the input each frame.
struct InputProbe : Component {
  // Counts frames with a touch down, not taps, so one tap may add more than one; the tests compare
  // it with zero only.
  int touchFrames = 0;
  int backKeys = 0;
  void Update() override {
    Input& input = GetEngine().GetInput();
    if (input.TouchCount() > 0) ++touchFrames;
    if (input.BackKeyUp()) ++backKeys;
  }
};

class AdOverlayTest : public testing_support::EngineFixture {
 public:
  void SetUp() override {
    EngineFixture::SetUp();
    Log::SetEcho(false);
    probe = GetScene().CreateObject("Probe")->AddComponent<InputProbe>();
  }
  void TearDown() override {
    Log::SetEcho(true);
    EngineFixture::TearDown();
  }

  AdOverlay& Overlay() { return GetEngine().Sdk().Overlay(); }
  // A skippable ad of 10 s that may be closed after 3 s.
  void OpenAd() {
    AdOverlay::FullScreenAd ad;
    ad.kind = AdOverlay::Kind::SkippableVideo;
    ad.slot = "network.video";
    ad.seconds = 10;
    ad.closableAfter = 3;
    // The flag is true when the countdown ran out before the closing. The vector also shows how
    // often the callback ran, since a second call would add a second element.
    ad.onClosed = [this](bool watched) { closed.push_back(watched); };
    ASSERT_TRUE(Overlay().Open(std::move(ad)));
  }
  // A game button over the whole screen, on a canvas made after the ad's.
  Button* GameButton() {
    GameObject* canvas = GetScene().CreateObject("GameCanvas");
    canvas->AddComponent<Canvas>();
    GameObject* o = GetScene().CreateObject("GameButton", canvas);
    o->AddComponent<RectTransform>()->Stretch();
    o->AddComponent<Image>();
    auto* button = o->AddComponent<Button>();
    button->AddListener([this] { ++gameClicks; });
    return button;
  }
  void Tap(Vec2 p) {
    // Press and release go into separate frames, so that the components get an Update while the
    // finger is down.
    GetEngine().GetInput().InjectDown(0, p);
    Frames(1);
    GetEngine().GetInput().InjectUp(0, p);
    Frames(1);
  }
  void Back() {
    GetEngine().GetInput().InjectBackKey();
    Frames(1);
  }
  Rect CloseButtonRect() {
    // Call this only while a panel exists: Find gives null for a missing object and the result is
    // used unchecked.
    return GetScene().Find("AdStandIn/AdFullScreen/AdPanel/AdClose")->GetComponent<RectTransform>()->ScreenRect();
  }
  std::vector<std::string> DrawnTexts() {
    // Kept in drawing order, which the tests rely on when they compare whole lists or pick an
    // entry by index.
    std::vector<std::string> texts;
    for (const DrawRecord& r : static_cast<NullRenderBackend&>(GetEngine().Renderer()).LastFrame())
      if (r.kind == DrawRecord::Kind::Text) texts.push_back(r.text);
    return texts;
  }

  InputProbe* probe = nullptr;
  std::vector<bool> closed;
  int gameClicks = 0;
};

}  // namespace

TEST_F(AdOverlayTest, AFullScreenAdTakesEveryTouchAndTheBackKeyFromTheGame) {
  OpenAd();
  GameButton();  // a later root in the hierarchy: only the sorting order puts the ad in front
  Tap({100, 100});
  Back();
  EXPECT_EQ(gameClicks, 0);
  EXPECT_EQ(probe->touchFrames, 0);
  EXPECT_EQ(probe->backKeys, 0);
  EXPECT_TRUE(Overlay().IsOpen()) << "the back key does nothing before the ad may be closed";

  // Past the 3 s at which the ad becomes closable but far short of its 10 s, so the back key
  // closes it and the callback gets false.
  Step(3);
  Back();
  EXPECT_FALSE(Overlay().IsOpen());
  EXPECT_EQ(closed, std::vector<bool>{false});
  EXPECT_EQ(probe->backKeys, 0) << "the back key that closed the ad is not the game's";

  Tap({100, 100});
  EXPECT_EQ(gameClicks, 1) << "the game has its input back";
  EXPECT_GT(probe->touchFrames, 0);
}

TEST_F(AdOverlayTest, TheGamesWordsRelabelThePanelAndTheBannersThatAreUpWhileTheirSlotsStay) {
  OpenAd();
  // Its address serves as the banner's owner; the value plays no part.
  const int owner = 0;
  Overlay().ShowBanner(&owner, "network.banner", {0.5f, 0}, {320, 50});
  Frames(1);
  AdOverlay::Texts texts;
  texts.title = "광고";
  texts.badge = "광고";
  texts.video = "동영상";
  texts.banner = "배너 광고";
  // Receives the seconds left as a whole number. Two frames after opening it still gets 3, so the
  // remaining time is rounded up, not down.
  texts.skipIn = [](int s) { return std::to_string(s) + "초 후에 건너뛸 수 있어요"; };
  Overlay().SetTexts(texts);
  Frames(1);
  // The first two texts belong to the banner and the other four to the panel, so the banner is
  // drawn beneath the full-screen ad.
  EXPECT_EQ(DrawnTexts(),
            (std::vector<std::string>{"광고", "배너 광고", "광고", "동영상", "10", "3초 후에 건너뛸 수 있어요"}));
  // Slots are identifiers and must not follow the displayed words, or code that looks an ad up by
  // slot would break with the language.
  EXPECT_EQ(Overlay().ShowingSlot(), "network.video");
  EXPECT_EQ(Overlay().BannerSlots(), std::vector<std::string>{"network.banner"});
}

TEST_F(AdOverlayTest, TheCloseButtonIsThereOnceTheAdMayBeClosedAndEndsIt) {
  OpenAd();
  Frames(1);
  // The lookup finds the button although it is inactive, so the same pointer can be checked before
  // and after the change.
  GameObject* close = GetScene().Find("AdStandIn/AdFullScreen/AdPanel/AdClose");
  ASSERT_TRUE(close);
  EXPECT_FALSE(close->ActiveSelf());
  std::vector<std::string> texts = DrawnTexts();
  EXPECT_EQ(texts, (std::vector<std::string>{"Advertisement", "Video", "10", "You can skip in 3 s"}));

  Step(3);
  EXPECT_TRUE(close->ActiveSelf());
  EXPECT_EQ(DrawnTexts().back(), "Skip");
  // Together with the 3 s above this passes the ad's 10 s. The ad stays open when the countdown
  // ends and waits to be closed.
  Step(7);
  EXPECT_EQ(DrawnTexts()[2], "\u2605") << "the countdown has run out";
  Rect button = CloseButtonRect();
  Tap(button.Center());
  EXPECT_FALSE(Overlay().IsOpen());
  EXPECT_EQ(closed, std::vector<bool>{true}) << "closed after the countdown: watched to the end";
}

TEST_F(AdOverlayTest, ThePanelAndItsButtonAreDrawnFromTheirPictures) {
  OpenAd();
  // The button's picture is drawn only once the ad may be closed; earlier the list would hold the
  // panel alone.
  Step(3);
  std::vector<std::string> pictures;
  for (const DrawRecord& r : static_cast<NullRenderBackend&>(GetEngine().Renderer()).LastFrame())
    if (r.kind == DrawRecord::Kind::Sprite) pictures.push_back(r.texture);
  // A picture that did not rasterise would leave a plain rectangle instead.
  EXPECT_EQ(pictures, (std::vector<std::string>{"AdStandIn/panel", "AdStandIn/button"}));
  EXPECT_FALSE(Overlay().Open({})) << "one full-screen ad at a time";
}

TEST_F(AdOverlayTest, AnAdWhosePanelIsTornDownEndsAsClosedEarly) {
  OpenAd();
  Frames(1);
  // Removes the panel behind the overlay's back, with no Close call. The overlay has to notice
  // this itself, report the ad as not watched and release the input, or the game would stay
  // blocked by an ad nobody can see.
  GetScene().Destroy(GetScene().Find("AdStandIn"));
  Frames(2);
  EXPECT_FALSE(Overlay().IsOpen());
  EXPECT_EQ(closed, std::vector<bool>{false});
  Tap({100, 100});
  EXPECT_GT(probe->touchFrames, 0) << "the input is the game's again";
  OpenAd();
  Frames(1);
  EXPECT_TRUE(GetScene().Find("AdStandIn/AdFullScreen/AdPanel")) << "the panel is made again when needed";
}
