#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/Platform.h"
#include "engine/ui/AspectPlacement.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"
#include "tests/engine/ExpectRect.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class UiTest : public testing_support::EngineFixture {
 public:
  void SetUp() override {
    EngineFixture::SetUp();
    canvasObject = GetScene().CreateObject("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
  }

  void Resize(Vec2 size) {
    static_cast<NullPlatform&>(GetEngine().GetPlatform()).SetScreenSize(size);
    Frames(1);
  }

  // A box of the given size on one anchor point, with an Image that takes hits.
  GameObject* Box(const char* name, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 position = {}) {
    GameObject* o = GetScene().CreateObject(name, parent ? parent : canvasObject);
    auto* rect = o->AddComponent<RectTransform>();
    rect->SetAnchorsAndSize(anchor, size);
    rect->AnchoredPosition(position);
    o->AddComponent<Image>();
    return o;
  }
  static RectTransform& RectOf(GameObject* o) { return *o->GetComponent<RectTransform>(); }

  void Down(Vec2 p) {
    GetEngine().GetInput().InjectDown(0, p);
    Frames(1);
  }
  void Move(Vec2 p) {
    GetEngine().GetInput().InjectMove(0, p);
    Frames(1);
  }
  void Up(Vec2 p) {
    GetEngine().GetInput().InjectUp(0, p);
    Frames(1);
  }
  void Tap(Vec2 p) {
    Down(p);
    Up(p);
  }

  std::vector<std::string> HitNames(Vec2 p) {
    std::vector<std::string> names;
    for (const RaycastResult& hit : GetEngine().Events().RaycastAll(p)) names.push_back(hit.gameObject->Name());
    return names;
  }

  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(UiTest, CanvasScalesBetweenWidthAndHeightLogarithmically) {
  struct Case {
    Vec2 screen;
    float match;
    float scale;
  };
  const Case cases[] = {
      {{720, 1280}, 0, 1},       {{1080, 1920}, 0, 1.5f}, {{1080, 1920}, 1, 1.5f},        {{1280, 720}, 0, 1.77778f},
      {{1280, 720}, 1, 0.5625f}, {{1280, 720}, 0.5f, 1},  {{1440, 1280}, 0.5f, 1.41421f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y << " match " << c.match);
    canvas->MatchWidthOrHeight(c.match);
    Resize(c.screen);
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas->Size().x, c.screen.x / c.scale, 1e-2f);
    EXPECT_NEAR(canvas->Size().y, c.screen.y / c.scale, 1e-2f);
    // The canvas's own rectangle is the whole screen.
    ExpectRect(RectOf(canvasObject).ScreenRect(), {0, 0, c.screen.x, c.screen.y});
  }
  canvas->MatchWidthOrHeight(7);
  EXPECT_EQ(canvas->MatchWidthOrHeight(), 1);

  // A reference without area would divide by zero: refused, with a log line.
  std::vector<std::string> logged;
  Log::SetListener([&](Log::Level, std::string_view line) { logged.emplace_back(line); });
  Log::SetEcho(false);
  canvas->ReferenceResolution({0, 1280});
  Log::SetListener({});
  Log::SetEcho(true);
  EXPECT_EQ(canvas->ReferenceResolution(), Vec2(720, 1280));
  EXPECT_EQ(logged.size(), 1u);
  EXPECT_TRUE(std::isfinite(canvas->ScaleFactor()));
}

TEST_F(UiTest, AnchorArithmetic) {
  struct Case {
    const char* name;
    Vec2 screen;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect local;  // relative to the pivot, canvas units
    Rect screenRect;
  };
  const Case cases[] = {
      {"centred box",
       {720, 1280},
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {100, 50},
       {0, 0},
       {-50, -25, 100, 50},
       {310, 615, 100, 50}},
      {"top-left corner, pivot top-left, offset right and down",
       {720, 1280},
       {0, 1},
       {0, 1},
       {0, 1},
       {200, 100},
       {10, -20},
       {0, -100, 200, 100},
       {10, 20, 200, 100}},
      {"stretched with a 20 unit margin",
       {720, 1280},
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {-40, -40},
       {0, 0},
       {-340, -620, 680, 1240},
       {20, 20, 680, 1240}},
      {"bottom bar stretched across, pivot at its bottom",
       {720, 1280},
       {0, 0},
       {1, 0},
       {.5f, 0},
       {0, 100},
       {0, 30},
       {-360, 0, 720, 100},
       {0, 1150, 720, 100}},
      {"centred box on a 1080 x 1920 screen scales by 1.5",
       {1080, 1920},
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {100, 50},
       {20, 0},
       {-50, -25, 100, 50},
       {495, 922.5f, 150, 75}},
      {"right edge on a wider screen, scaled to its width",
       {1080, 1280},
       {1, .5f},
       {1, .5f},
       {1, .5f},
       {100, 100},
       {0, 0},
       {-100, -50, 100, 100},
       {930, 565, 150, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Resize(c.screen);
    GameObject* o = GetScene().CreateObject(c.name, canvasObject);
    auto* rect = o->AddComponent<RectTransform>();
    rect->AnchorMin(c.anchorMin);
    rect->AnchorMax(c.anchorMax);
    rect->Pivot(c.pivot);
    rect->SizeDelta(c.sizeDelta);
    rect->AnchoredPosition(c.anchoredPosition);
    ExpectRect(rect->LocalRect(), c.local);
    ExpectRect(rect->ScreenRect(), c.screenRect);
    GetScene().Destroy(o);
  }
}

// Rotation and scale of ancestors carry through to the screen and to hits.
TEST_F(UiTest, ScreenCornersHonourAncestorRotationAndScale) {
  GameObject* panel = Box("Panel", nullptr, {.5f, .5f}, {200, 100});
  GameObject* child = Box("Child", panel, {1, 1}, {20, 20});  // centred on the panel's top-right corner
  panel->GetTransform().LocalScale({2, 2, 1});
  ExpectRect(RectOf(child).ScreenRect(), {360 + 200 - 20, 640 - 100 - 20, 40, 40});

  panel->GetTransform().LocalScale({1, 1, 1});
  panel->GetTransform().LocalRotation(90);  // counter-clockwise: the top-right corner goes top-left
  Vec2 corners[4];
  RectOf(panel).ScreenCorners(corners);
  // Bottom-left corner of the panel, turned a quarter, lands bottom-right on screen.
  EXPECT_NEAR(corners[0].x, 360 + 50, 1e-3f);
  EXPECT_NEAR(corners[0].y, 640 + 100, 1e-3f);
  ExpectRect(RectOf(child).ScreenRect(), {360 - 50 - 10, 640 - 100 - 10, 20, 20});
  EXPECT_TRUE(RectOf(panel).ContainsScreenPoint({360 + 40, 640 + 90}));
  EXPECT_FALSE(RectOf(panel).ContainsScreenPoint({360 + 90, 640 + 40}));
}

// A resize lays out again without anyone asking; the anchored position and
// a Transform position written by someone else (a tween) both survive it.
TEST_F(UiTest, LayoutFollowsResizeReparentAndDirectMoves) {
  canvas->MatchWidthOrHeight(1);  // a wider screen then shows more canvas units
  GameObject* bar = Box("Bar", nullptr, {0, 1}, {0, 0});
  RectOf(bar).AnchorMax({1, 1});
  RectOf(bar).Pivot({0.5f, 1});
  RectOf(bar).SizeDelta({0, 100});
  GameObject* badge = Box("Badge", bar, {1, 0.5f}, {40, 40}, {-30, 0});
  ExpectRect(RectOf(badge).ScreenRect(), {720 - 30 - 20, 50 - 20, 40, 40});

  Resize({1080, 1280});  // wider, same height: canvas 1080 wide at scale 1
  ExpectRect(RectOf(bar).ScreenRect(), {0, 0, 1080, 100});
  ExpectRect(RectOf(badge).ScreenRect(), {1080 - 30 - 20, 50 - 20, 40, 40});

  // A tween moves the Transform directly: the layout reads it back.
  Vec3 p = badge->GetTransform().LocalPosition();
  badge->GetTransform().LocalPosition({p.x - 100, p.y, p.z});
  EXPECT_EQ(RectOf(badge).AnchoredPosition(), Vec2(-130, 0));
  Resize({720, 1280});
  ExpectRect(RectOf(badge).ScreenRect(), {720 - 130 - 20, 50 - 20, 40, 40});

  // A template built away from the canvas and put under it keeps its layout,
  // whatever SetParent did to keep its world position.
  GameObject* cell = GetScene().CreateObject("Cell");
  cell->GetTransform().Position({500, -300, 0});
  auto* cellRect = cell->AddComponent<RectTransform>();
  cellRect->SetAnchorsAndSize({0, 0}, {50, 50});
  cellRect->AnchoredPosition({25, 25});
  cell->SetParent(canvasObject, true);
  ExpectRect(cellRect->ScreenRect(), {0, 1280 - 50, 50, 50});
}

TEST_F(UiTest, RaycastAllIsFrontMostFirstAndSkipsWhatCannotBeHit) {
  Box("Back", nullptr, {.5f, .5f}, {400, 400});
  Box("Front", nullptr, {.5f, .5f}, {100, 100});
  Box("Inactive", nullptr, {.5f, .5f}, {100, 100})->SetActive(false);
  Box("NoTarget", nullptr, {.5f, .5f}, {100, 100})->GetComponent<Image>()->RaycastTarget(false);
  Box("Disabled", nullptr, {.5f, .5f}, {100, 100})->GetComponent<Image>()->Enabled(false);
  GameObject* label = GetScene().CreateObject("Label", canvasObject);
  label->AddComponent<RectTransform>()->SetAnchorsAndSize({.5f, .5f}, {100, 100});
  label->AddComponent<Text>()->Content("texts let hits through by default");
  // A mask smaller than its child: the child is hit only inside the mask.
  GameObject* viewport = Box("Viewport", nullptr, {.5f, .5f}, {60, 60});
  viewport->GetComponent<Image>()->RaycastTarget(false);
  viewport->AddComponent<RectMask>();
  Box("Masked", viewport, {.5f, .5f}, {300, 300});

  EXPECT_EQ(HitNames({360, 640}), (std::vector<std::string>{"Masked", "Front", "Back"}));
  EXPECT_EQ(HitNames({360 + 45, 640}), (std::vector<std::string>{"Front", "Back"}));
  EXPECT_EQ(HitNames({360 + 150, 640}), (std::vector<std::string>{"Back"}));
  EXPECT_TRUE(HitNames({10, 10}).empty());

  // A later canvas draws over an earlier one.
  GameObject* overlay = GetScene().CreateObject("Overlay");
  overlay->AddComponent<Canvas>();
  Box("Popup", overlay, {.5f, .5f}, {10, 10});
  EXPECT_EQ(HitNames({360, 640}).front(), "Popup");
  canvas->Enabled(false);
  EXPECT_EQ(HitNames({360, 640}), (std::vector<std::string>{"Popup"}));
}

TEST_F(UiTest, ButtonFiresOnlyOnReleaseOverTheButtonItWasPressedOn) {
  GameObject* object = Box("Play", nullptr, {.5f, .5f}, {200, 100});
  Box("Other", nullptr, {.5f, .2f}, {200, 100});
  auto* button = object->AddComponent<Button>();
  int clicks = 0;
  button->AddListener([&] { ++clicks; });
  const Vec2 on{360, 640}, off{360, 1024};

  struct Case {
    const char* name;
    std::vector<std::pair<char, Vec2>> strokes;  // d(own), m(ove), u(p)
    int clicks;
  };
  const std::vector<Case> cases = {
      {"tap", {{'d', on}, {'u', on}}, 1},
      {"press, slide off and release elsewhere", {{'d', on}, {'m', off}, {'u', off}}, 0},
      {"press elsewhere and release on the button", {{'d', off}, {'m', on}, {'u', on}}, 0},
      {"slide off and back before the release", {{'d', on}, {'m', off}, {'m', on}, {'u', on}}, 1},
      {"down and up within one frame", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = 0;
    if (c.strokes.empty()) {
      GetEngine().GetInput().InjectDown(0, on);
      GetEngine().GetInput().InjectUp(0, on);
      Frames(2);
    }
    for (auto [kind, p] : c.strokes) {
      if (kind == 'd') Down(p);
      if (kind == 'm') Move(p);
      if (kind == 'u') Up(p);
    }
    EXPECT_EQ(clicks, c.clicks);
  }

  // Press feedback: darker while held over it, restored on release.
  auto* image = object->GetComponent<Image>();
  Down(on);
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(image->DrawnColor(), Button::kPressedTint);
  Move(off);
  EXPECT_EQ(image->DrawnColor(), Color::White());
  Move(on);
  Up(on);
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(image->DrawnColor(), Color::White());

  clicks = 0;
  button->Interactable(false);
  Tap(on);
  EXPECT_EQ(clicks, 0);
  button->Interactable(true);
  button->RemoveAllListeners();
  Tap(on);
  EXPECT_EQ(clicks, 0);
}

// A screen docked at the right edge in windows wider than 4:3 and back in
// the middle, as built, in every other: the line itself is not wide.
TEST_F(UiTest, AnAspectPlacementFollowsTheWindowAcrossFourToThree) {
  canvas->MatchWidthOrHeight(1);
  GameObject* screen = Box("Screen", nullptr, {.5f, .5f}, {720, 1280});
  auto* placement = screen->AddComponent<AspectPlacement>();
  placement->Keep({{1, 0}, {1, 1}, {1, .5f}, {0, 0}, {720, 0}});
  const struct {
    Vec2 window;
    bool landscape;
  } cases[] = {{{1280, 800}, true},  {{450, 800}, false},  {{1920, 1080}, true},
               {{1024, 768}, false}, {{1000, 800}, false}, {{1281, 960}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.window.x)) + "x" + std::to_string(int(c.window.y)));
    Resize(c.window);
    EXPECT_EQ(placement->Landscape(), c.landscape);
    const Rect box = RectOf(screen).ScreenRect();
    EXPECT_NEAR(box.height, c.window.y, 1);
    // Docked: its right edge on the window's; else centred.
    if (c.landscape)
      EXPECT_NEAR(box.x + box.width, c.window.x, 1);
    else
      EXPECT_NEAR(box.x + box.width / 2, c.window.x / 2, 1);
  }
}

// The press shows on the whole face of a button in the frame of the touch:
// a stage cell's photograph, a plate's word, an icon's caption, all of which
// lie on children, darken with it; a button inside it keeps its own state.
TEST_F(UiTest, APressDarkensEveryGraphicOfTheButtonInTheFrameOfTheTouch) {
  GameObject* face = Box("Cell", nullptr, {.5f, .5f}, {300, 300});
  auto* button = face->AddComponent<Button>();
  GameObject* photo = Box("Photo", face, {.5f, .5f}, {280, 200});
  photo->GetComponent<Image>()->RaycastTarget(false);
  GameObject* caption = GetScene().CreateObject("Caption", photo);
  caption->AddComponent<RectTransform>()->SetAnchorsAndSize({.5f, 0}, {200, 40});
  auto* words = caption->AddComponent<Text>();
  words->Content("Stage list");
  GameObject* inner = Box("Inner", face, {1, 1}, {60, 60}, {-30, -30});
  inner->AddComponent<Button>();
  const std::vector<const Graphic*> dark = {face->GetComponent<Image>(), photo->GetComponent<Image>(), words};

  Down({360, 640});
  ASSERT_TRUE(button->IsPressed());
  for (const Graphic* graphic : dark)
    EXPECT_EQ(graphic->StateTint(), Button::kPressedTint) << graphic->GetGameObject().Name();
  EXPECT_EQ(inner->GetComponent<Image>()->StateTint(), Color::White());
  Up({360, 640});
  for (const Graphic* graphic : dark)
    EXPECT_EQ(graphic->StateTint(), Color::White()) << graphic->GetGameObject().Name();

  // A press that ends by the button going away leaves no shade behind.
  Down({360, 640});
  face->SetActive(false);
  face->SetActive(true);
  for (const Graphic* graphic : dark)
    EXPECT_EQ(graphic->StateTint(), Color::White()) << graphic->GetGameObject().Name();
  Up({360, 640});
}

// Events bubble from the front-most element to the first ancestor that takes
// them; the front-most element stops them even if nothing takes them.
TEST_F(UiTest, PointerEventsBubbleAndTheFrontMostElementBlocks) {
  GameObject* card = Box("Card", nullptr, {.5f, .5f}, {300, 300});
  Box("Picture", card, {.5f, .5f}, {100, 100});
  auto* events = card->AddComponent<PointerEvents>();
  std::vector<std::string> seen;
  events->down = [&](const PointerEventData&) { seen.push_back("down"); };
  events->up = [&](const PointerEventData&) { seen.push_back("up"); };
  events->click = [&](const PointerEventData& d) {
    seen.push_back("click@" + std::to_string(static_cast<int>(d.position.x)));
  };
  events->enter = [&](const PointerEventData&) { seen.push_back("enter"); };
  events->exit = [&](const PointerEventData&) { seen.push_back("exit"); };

  Tap({360, 640});  // on the picture: bubbles up to the card
  EXPECT_EQ(seen, (std::vector<std::string>{"enter", "down", "up", "click@360", "exit"}));

  seen.clear();
  Box("Backdrop", nullptr, {.5f, .5f}, {720, 1280});
  Tap({360, 640});
  EXPECT_TRUE(seen.empty());
}

TEST_F(UiTest, ScrollRectDragsClampsCoastsAndTurnsAPressIntoADrag) {
  // A 400 unit viewport holding a 1000 unit list whose top starts at the top.
  GameObject* viewport = Box("Viewport", nullptr, {.5f, .5f}, {300, 400});
  viewport->AddComponent<RectMask>();
  auto* scroll = viewport->AddComponent<ScrollRect>();
  GameObject* content = Box("Content", viewport, {.5f, 1}, {300, 1000});
  RectOf(content).Pivot({.5f, 1});
  scroll->Content(&RectOf(content));
  GameObject* cell = Box("Cell", content, {.5f, 1}, {300, 100}, {0, -50});
  int clicks = 0;
  cell->AddComponent<Button>()->AddListener([&] { ++clicks; });
  auto contentY = [&] { return RectOf(content).AnchoredPosition().y; };
  Frames(1);
  EXPECT_FLOAT_EQ(contentY(), 0);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);

  // A tap on the cell clicks it and does not scroll.
  Tap({360, 440 + 50});
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(contentY(), 0);

  // A slow drag up that starts on the cell scrolls by as much and does not click.
  Down({360, 490});
  Move({360, 480});  // 10 px: not yet a drag
  EXPECT_FLOAT_EQ(contentY(), 0);
  for (int y = 470; y >= 290; y -= 20) Move({360, static_cast<float>(y)});
  EXPECT_NEAR(contentY(), 200, 1e-3f);
  Step(0.5);  // held still long enough to forget nearly all the speed
  Up({360, 290});
  Step(0.5);
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(contentY(), 200, 2);

  // Dragging down past the top stops at the top; up past the bottom stops at the bottom.
  Down({360, 500});
  for (int y = 520; y <= 1000; y += 40) Move({360, static_cast<float>(y)});
  Up({360, 1000});
  EXPECT_NEAR(contentY(), 0, 1e-3f);
  Down({360, 800});
  for (int y = 760; y >= 0; y -= 40) Move({360, static_cast<float>(y)});
  Up({360, 0});
  Step(1);
  EXPECT_NEAR(contentY(), 600, 1e-3f);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-4f);

  // A quick flick coasts on after the release, slows down and stops.
  scroll->VerticalNormalizedPosition(1);
  EXPECT_NEAR(contentY(), 0, 1e-3f);
  Down({360, 600});
  for (int y = 580; y >= 500; y -= 20) Move({360, static_cast<float>(y)});
  Up({360, 500});
  float released = contentY();
  Step(0.2);
  EXPECT_GT(contentY(), released + 10);
  Step(5);
  EXPECT_EQ(scroll->Velocity(), 0);
  EXPECT_LE(contentY(), 600);
}

// On the desktop the wheel scrolls the list under the pointer; elsewhere
// it is the platform's to turn into a pinch.
TEST_F(UiTest, TheWheelScrollsTheListUnderThePointerAndStopsAtItsEnds) {
  GameObject* viewport = Box("Viewport", nullptr, {.5f, .5f}, {300, 400});
  viewport->AddComponent<RectMask>();
  auto* scroll = viewport->AddComponent<ScrollRect>();
  GameObject* content = Box("Content", viewport, {.5f, 1}, {300, 1000});
  RectOf(content).Pivot({.5f, 1});
  scroll->Content(&RectOf(content));
  Box("Cell", content, {.5f, 1}, {300, 100}, {0, -50})->AddComponent<Button>();
  auto contentY = [&] { return RectOf(content).AnchoredPosition().y; };
  Frames(1);
  Input& input = GetEngine().GetInput();

  EXPECT_TRUE(input.WheelOverUi({360, 490}, -2));  // towards the user: further down the list
  EXPECT_NEAR(contentY(), 2 * ScrollRect::kWheelStep, 1e-3f);
  EXPECT_TRUE(input.WheelOverUi({360, 600}, 1));
  EXPECT_NEAR(contentY(), ScrollRect::kWheelStep, 1e-3f);
  EXPECT_TRUE(input.WheelOverUi({360, 600}, 5));
  EXPECT_NEAR(contentY(), 0, 1e-3f);
  EXPECT_TRUE(input.WheelOverUi({360, 600}, -50));
  EXPECT_NEAR(contentY(), 600, 1e-3f);
  // Outside every list the wheel is not the UI's.
  EXPECT_FALSE(input.WheelOverUi({20, 20}, 1));
  EXPECT_NEAR(contentY(), 600, 1e-3f);
}

TEST_F(UiTest, TextMarkupParsesIntoRuns) {
  const Color base{0.1f, 0.2f, 0.3f, 0.5f};
  struct Run {
    std::string text;
    Color color;
    bool bold;
  };
  const Color red{1, 0, 0, 0.5f};  // a tag's alpha times the text's
  const Color green{0, 1, 0, 128.0f / 255 * 0.5f};
  struct Case {
    const char* text;
    std::vector<Run> runs;
  };
  const std::vector<Case> cases = {
      {"plain", {{"plain", base, false}}},
      {"", {}},
      {"a <b>bold</b> word", {{"a ", base, false}, {"bold", base, true}, {" word", base, false}}},
      {"<color=#ff0000>red</color>", {{"red", red, false}}},
      {"<color=#00ff0080><b>x</b>y</color>z", {{"x", green, true}, {"y", green, false}, {"z", base, false}}},
      {"<b>a<color=#ff0000>b</color>c</b>", {{"a", base, true}, {"b", red, true}, {"c", base, true}}},
      {"<b><b>x</b></b>", {{"x", base, true}}},
      // Damaged markup shows as written.
      {"<b>open", {{"<b>open", base, false}}},
      {"close</b>", {{"close</b>", base, false}}},
      {"<color=#zz0000>x</color>", {{"<color=#zz0000>x</color>", base, false}}},
      {"<color=red>x</color>", {{"<color=red>x</color>", base, false}}},
      {"<color=#ff0000>x", {{"<color=#ff0000>x", base, false}}},
      {"a < b > c <i>d</i>", {{"a < b > c <i>d</i>", base, false}}},
      {"<b>x</color>", {{"<b>x</color>", base, false}}},
      {"<b>x<color=#ff0000>y</b></color>", {{"<b>x", base, false}, {"y</b>", red, false}}},
      {"tail <", {{"tail <", base, false}}},
      {"<><b></b>", {{"<>", base, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<TextRun> runs = Text::ParseMarkup(c.text, base, false);
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text);
      EXPECT_EQ(runs[i].color, c.runs[i].color);
      EXPECT_EQ(runs[i].bold, c.runs[i].bold);
    }
  }
  // A bold text is bold outside the tags too.
  EXPECT_TRUE(Text::ParseMarkup("x", base, true).front().bold);
}

TEST_F(UiTest, UiQueryListsActiveButtonsAndTextsInHierarchyOrder) {
  GameObject* play = Box("Play", nullptr, {.5f, .5f}, {200, 100});
  play->AddComponent<Button>();
  GameObject* label = GetScene().CreateObject("Label", play);
  label->AddComponent<RectTransform>()->Stretch();
  label->AddComponent<Text>()->Content("<b>Play</b> now");
  GameObject* hidden = Box("Hidden", nullptr, {.5f, .5f}, {10, 10});
  hidden->AddComponent<Button>();
  hidden->SetActive(false);
  GameObject* locked = Box("Locked", nullptr, {0, 0}, {10, 10}, {5, 5});
  locked->AddComponent<Button>()->Interactable(false);

  std::vector<UiElement> elements = UiQuery::Elements(GetScene());
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[0].kind, UiElement::Kind::Button);
  EXPECT_EQ(elements[0].name, "Play");
  EXPECT_EQ(elements[0].text, "Play now");
  ExpectRect(elements[0].screenRect, {260, 590, 200, 100});
  EXPECT_EQ(elements[1].kind, UiElement::Kind::Text);
  EXPECT_EQ(elements[1].path, "Canvas/Play/Label");
  EXPECT_EQ(elements[1].text, "Play now");
  EXPECT_EQ(elements[2].name, "Locked");
  EXPECT_FALSE(elements[2].interactable);
  ExpectRect(elements[2].screenRect, {0, 1270, 10, 10});
}
