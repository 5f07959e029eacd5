/*
 * Builds small scenes on the fixture's engine, runs frames and compares the records kept by the
 * null backend with rectangles, clips, tints and an order worked out by hand. A change to the
 * scene reaches the records when a frame is drawn: the world first, then the camera's image
 * effects, then the canvases. A frame equal to the last presented one is not sent again, so the
 * backend's frame count stands still while its last frame still describes the screen. The tests
 * therefore change the scene, run a frame and read the records, in that order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/device/Platform.h"
#include "engine/input/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasPass.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/ExpectRect.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// On the default 720 x 1280 screen a world unit is 100 pixels and the world
// origin is the screen's centre (360, 640).
class RenderSystemTest : public testing_support::EngineFixture {
 public:
  // The cast holds as long as the fixture starts its engine with a NullRenderBackend; a
  // static_cast does not check it at run time.
  NullRenderBackend& Backend() { return static_cast<NullRenderBackend&>(GetEngine().Renderer()); }

  // A sprite of a w x h pixel texture (w/100 x h/100 world units).
  SpriteRenderer* AddSprite(const char* name, int w = 100, int h = 100, GameObject* parent = nullptr) {
    GameObject* o = GetScene().CreateObject(name, parent);
    auto* renderer = o->AddComponent<SpriteRenderer>();
    // The texture takes the object's name, which is how Drawn() can tell the sprites apart.
    renderer->Sprite(Sprite::Whole(Texture::Solid(name, w, h, 0xffffffff)));
    return renderer;
  }

  // Runs one frame, then names its records in draw order: a text by its content, anything else by
  // its texture. A fill has no texture and gives an empty name.
  std::vector<std::string> Drawn() {
    Frames(1);
    std::vector<std::string> names;
    for (const DrawRecord& r : Backend().LastFrame())
      names.push_back(r.kind == DrawRecord::Kind::Text ? r.text : r.texture);
    return names;
  }
  // For scenes that draw a single thing. The reference points into the backend's last frame, so
  // read it before another frame is drawn.
  const DrawRecord& Only() {
    Frames(1);
    EXPECT_EQ(Backend().LastFrame().size(), 1u);
    return Backend().LastFrame().front();
  }
};

}  // namespace

// The sorting order decides first, and the place in the hierarchy breaks ties. "belowFirst" is
// created after "middle" (order 1) but draws before it, right after its parent, because neither it
// nor "first" was given an order. "sameOrderAsMiddle" ties at 1 and follows "middle" as the later
// object.
TEST_F(RenderSystemTest, WorldDrawsBySortingOrderThenHierarchyOrder) {
  AddSprite("late")->SortingOrder(2);
  AddSprite("first");
  SpriteRenderer* middle = AddSprite("middle");
  middle->SortingOrder(1);
  AddSprite("belowFirst", 100, 100, &GetScene().Find("first")->GetComponent<SpriteRenderer>()->GetGameObject());
  AddSprite("sameOrderAsMiddle")->SortingOrder(1);
  AddSprite("disabled")->Enabled(false);
  GameObject& inactive = AddSprite("inactive")->GetGameObject();
  // Its own object stays active, so its absence from the list shows that an inactive parent hides
  // what is below it.
  AddSprite("belowInactive", 100, 100, &inactive);
  inactive.SetActive(false);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"first", "belowFirst", "middle", "sameOrderAsMiddle", "late"}));
  // Destroying one of two objects with equal order must leave the others in their places by the
  // next frame.
  GetScene().Destroy(&middle->GetGameObject());
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"first", "belowFirst", "sameOrderAsMiddle", "late"}));
}

// Position, rotation, mirrors, tint, look and the source rectangle reach the backend.
TEST_F(RenderSystemTest, SpriteGeometryThroughTheCamera) {
  SpriteRenderer* sprite = AddSprite("photo", 200, 100);
  GameObject& o = sprite->GetGameObject();
  o.GetTransform().LocalPosition({1, 2, 0});
  sprite->Color({1, 0.5f, 0.5f, 0.8f});
  sprite->Look(Texture::Look::Grey);
  const DrawRecord& r = Only();
  EXPECT_EQ(r.kind, DrawRecord::Kind::Sprite);
  // World y points up and screen y down: the point (1, 2) is pixel (460, 440), and taking off half
  // of 200 x 100 gives a corner at (360, 390).
  ExpectRect(r.rect, {360 + 100 - 100, 640 - 200 - 50, 200, 100});
  ExpectRect(r.source, {0, 0, 200, 100});
  EXPECT_EQ(r.tint, Color(1, 0.5f, 0.5f, 0.8f));
  EXPECT_EQ(r.look, Texture::Look::Grey);
  EXPECT_FALSE(r.clipped);

  struct Case {
    const char* name;
    float rotation;
    Vec3 scale;
    bool flipX, flipY;
    // What the backend should receive: an angle in degrees, with the screen's sense of turning,
    // and mirrors kept apart from it.
    float angle;
    bool drawnFlipX, drawnFlipY;
  };
  const Case cases[] = {
      {"a quarter turn counter-clockwise is -90 degrees on screen", 90, {1, 1, 1}, false, false, -90, false, false},
      {"a negative x scale mirrors", 0, {-1, 1, 1}, false, false, 0, true, false},
      {"flipX mirrors", 0, {1, 1, 1}, true, false, 0, true, false},
      {"flipY mirrors upside down", 0, {1, 1, 1}, false, true, 0, false, true},
      {"mirrored twice is a half turn", 0, {-1, -1, 1}, false, false, 180, false, false},
  };
  // Position, rotation, scale and both flips are set anew for each case, so no case depends on the
  // one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    o.GetTransform().LocalPosition({0, 0, 0});
    o.GetTransform().LocalRotation(c.rotation);
    o.GetTransform().LocalScale(c.scale);
    sprite->FlipX(c.flipX);
    sprite->FlipY(c.flipY);
    const DrawRecord& d = Only();
    // Angles a whole turn apart are the same picture; remainder() brings the difference into -180
    // to 180, so 180 matches -180 and -90 matches 270.
    EXPECT_NEAR(std::remainder(d.angle - c.angle, 360.0f), 0, 1e-3f);
    EXPECT_EQ(d.flipX, c.drawnFlipX);
    EXPECT_EQ(d.flipY, c.drawnFlipY);
    // The rectangle is the one before turning: even the quarter turn keeps 200 x 100 around (360,
    // 640), and the backend gets the turn through the angle alone.
    ExpectRect(d.rect, {260, 590, 200, 100});
  }

  // Off the screen: not sent at all.
  o.GetTransform().LocalPosition({10, 0, 0});
  // At x = 10 the centre is pixel 360 + 1000 = 1360 and the left edge 1260, well past the width of
  // 720. Only() would not do here, as it expects one record.
  Frames(1);
  EXPECT_TRUE(Backend().LastFrame().empty());
}

// A block's picture is clipped by its mask child's box, which follows the
// block as it moves and scales.
TEST_F(RenderSystemTest, ClipFollowsTheMask) {
  GameObject* block = GetScene().CreateObject("Block");
  SpriteRenderer* picture = AddSprite("picture", 300, 300, block);
  GameObject* maskObject = GetScene().CreateObject("Mask", block);
  // An unscaled mask is one world unit square, so this scale is also the box's size in units.
  maskObject->GetTransform().LocalScale({1.2f, 0.8f, 1});
  picture->Mask(maskObject->AddComponent<SpriteMask>());

  // No frame has run since the mask was made, so the box has to come from the transforms as they
  // are now.
  ExpectRect(picture->Mask()->WorldBox(), {-0.6f, -0.4f, 1.2f, 0.8f});
  const DrawRecord& r = Only();
  EXPECT_TRUE(r.clipped);
  ExpectRect(r.clip, {360 - 60, 640 - 40, 120, 80});

  // The mask is a child of the block and takes on its move and scale: the centre goes to (460,
  // 740), and the 120 x 80 box doubles to 240 x 160.
  block->GetTransform().LocalPosition({1, -1, 0});
  block->GetTransform().LocalScale({2, 2, 1});
  const DrawRecord& moved = Only();
  ExpectRect(moved.clip, {360 + 100 - 120, 640 + 100 - 80, 240, 160});
  ExpectRect(moved.rect, {360 + 100 - 300, 640 + 100 - 300, 600, 600});

  // A quarter turn swaps the box's sides.
  block->GetTransform().LocalRotation(90);
  // The mask sits at the block's origin, so the turn keeps the centre (460, 740) and changes just
  // the half sides, from 120 and 80 to 80 and 120.
  ExpectRect(Only().clip, {360 + 100 - 80, 640 + 100 - 120, 160, 240});

  // A picture wholly outside its mask is not sent; a destroyed mask clips nothing.
  maskObject->GetTransform().LocalPosition({5, 0, 0});
  // The block's quarter turn and double scale make 5 units to the right into 10 units up, so the
  // mask's centre lands at y = 740 - 1000 = -260. The picture itself still covers x 160 to 760 and
  // y 440 to 1040, on the screen, so it is the mask that keeps it from being sent.
  Frames(1);
  EXPECT_TRUE(Backend().LastFrame().empty());
  // The picture is not told to let go of its mask; the destruction alone must bring the unclipped
  // picture back.
  GetScene().Destroy(maskObject);
  EXPECT_FALSE(Only().clipped);
}

TEST_F(RenderSystemTest, LineInScreenPixels) {
  GameObject* o = GetScene().CreateObject("Line");
  auto* line = o->AddComponent<LineRenderer>();
  line->Positions({{-1, 0, 0}, {1, 1, 0}});
  line->StartColor(Color::Black());
  // The line is created before the sprite, so it is this order that puts it second.
  line->SortingOrder(5);
  AddSprite("under");
  const std::vector<std::string> order = Drawn();
  ASSERT_EQ(order.size(), 2u);
  const DrawRecord& r = Backend().LastFrame()[1];
  EXPECT_EQ(r.kind, DrawRecord::Kind::Line);
  // The ends fall on pixels (260, 640) and (460, 540), and the rectangle is the box around those
  // two points, with nothing added for the line's width.
  ExpectRect(r.rect, {260, 540, 200, 100});
  EXPECT_EQ(r.tint, Color::Black());
}

// The UI layer draws after the world, canvas by canvas, depth-first; masks
// clip what is below them; plain images are fills; texts go without markup.
TEST_F(RenderSystemTest, UiLayerAfterTheWorldWithMasks) {
  // A sorting order counts within the world alone: even 100 stays under the canvases.
  AddSprite("world")->SortingOrder(100);
  GameObject* canvasObject = GetScene().CreateObject("Canvas");
  canvasObject->AddComponent<Canvas>();
  // Makes a box centred on its parent, with its size in canvas units, which equal pixels on the
  // 720 x 1280 screen.
  auto box = [&](const char* name, GameObject* parent, Vec2 size) {
    GameObject* o = GetScene().CreateObject(name, parent);
    o->AddComponent<RectTransform>()->SetAnchorsAndSize({.5f, .5f}, size);
    return o;
  };
  GameObject* panel = box("Panel", canvasObject, {200, 100});
  panel->AddComponent<Image>()->Color({0, 0, 1, 1});
  panel->AddComponent<RectMask>();
  // Wider than the panel on purpose, so that the panel's mask has something to cut.
  GameObject* icon = box("Icon", panel, {400, 50});
  auto* iconImage = icon->AddComponent<Image>();
  iconImage->Sprite(Sprite::Whole(Texture::Solid("icon", 40, 10, 0xffffffff)));
  // A grandchild of the panel: the clip must reach below the mask's direct children.
  GameObject* label = box("Label", icon, {100, 40});
  auto* text = label->AddComponent<Text>();
  text->Content("<color=#ff0000>3</color> stars");
  text->FontSize(30);
  // Fully transparent, so it must leave no record; the count of four below depends on that.
  box("Transparent", canvasObject, {10, 10})->AddComponent<Image>()->Color(Color::Clear());

  std::vector<std::string> drawn = Drawn();
  ASSERT_EQ(drawn.size(), 4u);
  // A copy, so the checks that follow do not depend on later frames.
  auto frame = Backend().LastFrame();
  EXPECT_EQ(frame[0].texture, "world");
  EXPECT_EQ(frame[1].kind, DrawRecord::Kind::Fill);
  ExpectRect(frame[1].rect, {260, 590, 200, 100});
  EXPECT_FALSE(frame[1].clipped);  // a mask does not clip its own object
  EXPECT_EQ(frame[2].texture, "icon");
  EXPECT_TRUE(frame[2].clipped);
  ExpectRect(frame[2].clip, {260, 590, 200, 100});
  EXPECT_EQ(frame[3].text, "3 stars");
  // The text object is given no colour here: the red comes from the tag around its first
  // character, and the tag itself is gone from the content.
  EXPECT_EQ(frame[3].tint, Color(1, 0, 0, 1));
  EXPECT_TRUE(frame[3].clipped);
  EXPECT_FLOAT_EQ(frame[3].fontSize, 30);

  // Preserve aspect fits the 4:1 picture inside the 400 x 50 box.
  iconImage->PreserveAspect(true);
  Frames(1);
  // The height is the limit: 50 high at 4:1 is 200 wide, centred on (360, 640), hence the corner
  // (260, 615).
  ExpectRect(Backend().LastFrame()[2].rect, {260, 615, 200, 50});

  // On a 1080 x 1920 screen everything on the canvas is 1.5 times larger.
  static_cast<NullPlatform&>(GetEngine().GetPlatform()).SetScreenSize({1080, 1920});
  Frames(1);
  EXPECT_FLOAT_EQ(Backend().LastFrame()[3].fontSize, 45);
  // The scale is 1080 / 720 = 1.5 and the centre moves to (540, 960): a 300 x 150 panel starts at
  // (540 - 150, 960 - 75).
  ExpectRect(Backend().LastFrame()[1].rect, {390, 885, 300, 150});

  // Larger text: every text a quarter larger from the next frame on, in the
  // same box, allowed to shrink back to its designed size to fit it.
  const Rect textBox = Backend().LastFrame()[3].rect;
  GetEngine().TextScale(1.25f);
  Frames(1);
  EXPECT_FLOAT_EQ(Backend().LastFrame()[3].fontSize, 45 * 1.25f);
  // The enlarged size is 45 x 1.25 = 56.25, while the smallest allowed stays at the 45 the screen
  // scale alone gives.
  EXPECT_FLOAT_EQ(Backend().LastFrame()[3].minFontSize, 45);
  ExpectRect(Backend().LastFrame()[3].rect, textBox);
  GetEngine().TextScale(1);
  Frames(1);
  EXPECT_FLOAT_EQ(Backend().LastFrame()[3].fontSize, 45);
}

TEST_F(RenderSystemTest, NullBackendKeepsOnlyTheLastFinishedFrame) {
  uint64_t before = Backend().FrameCount();
  GetEngine().MainCamera().BackgroundColor({0.2f, 0.3f, 0.4f, 1});
  SpriteRenderer* a = AddSprite("a");
  AddSprite("b");
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"a", "b"}));
  a->GetGameObject().SetActive(false);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"b"}));
  // Both calls of Drawn() ran a frame that differed from the last one presented, so both count.
  EXPECT_EQ(Backend().FrameCount(), before + 2);
  EXPECT_EQ(Backend().LastClearColor(), Color(0.2f, 0.3f, 0.4f, 1));

  // A frame being drawn does not show until it is finished.
  Backend().BeginFrame(Color::Black());
  // From here the backend is driven by hand, without a RenderSystem, to look at it between
  // BeginFrame and EndFrame.
  FillDraw fill{{1, 2, 3, 4}, Color::White(), false, {}};
  Backend().Draw(fill);
  Backend().Draw(fill);
  ASSERT_EQ(Backend().LastFrame().size(), 1u);
  EXPECT_EQ(Backend().LastFrame()[0].texture, "b");
  Backend().EndFrame();
  ASSERT_EQ(Backend().LastFrame().size(), 2u);
  EXPECT_TRUE(Backend().LastFrame()[0].texture.empty());
  ExpectRect(Backend().LastFrame()[1].rect, {1, 2, 3, 4});
}

TEST_F(RenderSystemTest, AFrameLikeTheLastPresentedIsNotSentAgainUnlessARepaintIsAsked) {
  SpriteRenderer* sprite = AddSprite("photo");
  auto video = Texture::Solid("video", 10, 10, 0xffffffff);
  AddSprite("frame")->Sprite(Sprite::Whole(video));
  GameObject* canvas = GetScene().CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* label = GetScene().CreateObject("Label", canvas);
  label->AddComponent<RectTransform>()->SetAnchorsAndSize({0.5f, 0.5f}, {300, 60});
  Text* text = label->AddComponent<Text>();
  text->Content("12 swaps");
  GameObject* panel = GetScene().CreateObject("Panel", canvas);
  panel->AddComponent<RectTransform>()->SetAnchorsAndSize({0.5f, 0.5f}, {100, 100});
  Image* fill = panel->AddComponent<Image>();

  // A backend and renderer of the test's own, called directly: the engine runs no frame meanwhile,
  // so the scene changes only where the test changes it and the count starts at zero.
  NullRenderBackend screen;
  RenderSystem renderer(GetScene(), GetEngine().MainCamera());
  CanvasPass ui(GetScene(), GetEngine().MainCamera());
  renderer.AddLayer(&ui);
  EXPECT_TRUE(renderer.Draw(screen)) << "the first frame";
  EXPECT_FALSE(renderer.Draw(screen)) << "nothing moved";
  EXPECT_TRUE(renderer.Draw(screen, true)) << "the window asked for a repaint";
  // Three draws, two presented: the first and the forced one.
  EXPECT_EQ(screen.FrameCount(), 2u);
  EXPECT_EQ(screen.LastFrame().size(), 4u);

  // The changes pile up in this order, each on top of the last. The sprite hides at the end, since
  // moving or tinting a hidden sprite would not alter the frame.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"a sprite moves",
       [&] {
         // A hundredth of a unit is one pixel.
         sprite->GetTransform().LocalPosition({0.01f, 0, 0});
       }},
      {"a tint changes",
       [&] {
         sprite->Color({1, 1, 1, 0.5f});
       }},
      {"a picture's pixels change in place", [&] { video->PixelsChanged(); }},
      {"a text of the same length", [&] { text->Content("13 swaps"); }},
      {"a fill's colour",
       [&] {
         fill->Color({0, 0, 0, 1});
       }},
      {"the background",
       [&] {
         GetEngine().MainCamera().BackgroundColor({0, 0, 1, 1});
       }},
      {"a sprite hides", [&] { sprite->GetGameObject().SetActive(false); }},
  };
  for (const auto& [name, change] : changes) {
    // The first draw must notice the change and keep the new frame for comparison; the second
    // fails if it was not kept.
    change();
    EXPECT_TRUE(renderer.Draw(screen)) << name;
    EXPECT_FALSE(renderer.Draw(screen)) << name << ", then still";
  }
  // The four records from before, less the hidden sprite.
  EXPECT_EQ(screen.LastFrame().size(), 3u);
}

TEST_F(RenderSystemTest, AStillScreenStillRunsEveryStepAndAnAnimatedOnePresentsEveryFrame) {
  struct Counter : Component {
    int updates = 0;
    void Update() override { ++updates; }
  };
  SpriteRenderer* sprite = AddSprite("photo");
  Counter* counter = sprite->GetGameObject().AddComponent<Counter>();
  // Lets the new sprite be presented before the count is taken.
  Frames(2);
  const uint64_t presented = Backend().FrameCount();
  const int updates = counter->updates;
  Frames(30);
  EXPECT_EQ(Backend().FrameCount(), presented);
  // Skipping the presentation must not skip the game's own steps.
  EXPECT_EQ(counter->updates, updates + 30);

  // Turns one degree a frame, so no frame equals the one before it.
  struct Spinner : Component {
    void Update() override { GetTransform().LocalRotation(GetTransform().LocalRotation() + 1); }
  };
  sprite->GetGameObject().AddComponent<Spinner>();
  Frames(30);
  EXPECT_EQ(Backend().FrameCount(), presented + 30);
}

TEST_F(RenderSystemTest, ImageEffectsRunOverTheWorldBeforeTheUi) {
  AddSprite("world");
  GameObject* canvasObject = GetScene().CreateObject("Canvas");
  canvasObject->AddComponent<Canvas>();
  GameObject* label = GetScene().CreateObject("Label", canvasObject);
  label->AddComponent<RectTransform>()->SetAnchorsAndSize({.5f, .5f}, {100, 40});
  label->AddComponent<Text>()->Content("ui");
  ScreenPass first, second;
  // The thresholds serve as labels, to tell the two passes apart in the records.
  first.threshold = 0.25f;
  second.threshold = 0.75f;
  Camera& camera = GetEngine().MainCamera();
  camera.AddImageEffect(&first);
  camera.AddImageEffect(&second);
  // Adding it again neither repeats the pass nor moves it behind the second: the frame has four
  // records, with 0.25 still first.
  camera.AddImageEffect(&first);  // once is enough

  Frames(1);
  auto frame = Backend().LastFrame();
  ASSERT_EQ(frame.size(), 4u);
  EXPECT_EQ(frame[0].texture, "world");
  EXPECT_EQ(frame[1].kind, DrawRecord::Kind::Pass);
  EXPECT_FLOAT_EQ(frame[1].threshold, 0.25f);
  EXPECT_FLOAT_EQ(frame[2].threshold, 0.75f);
  EXPECT_EQ(frame[3].text, "ui");

  // The camera was given the addresses of two locals and outlives them, so they are taken out
  // before the test returns.
  camera.RemoveImageEffect(&first);
  camera.RemoveImageEffect(&second);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"world", "ui"}));
}
