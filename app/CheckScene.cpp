/*
 * Builds a test screen in code that exercises sprites, a mask, a line, styled and Korean text,
 * images, sound, a button and a tween together. Build lays out the world objects first, then the
 * canvas, and last the CheckScene component, which receives the objects its click handler needs.
 * From then on each click updates the counter, plays the sound and restarts the bounce. Dump
 * reports the click count and the photograph's name.
 */
#include "app/CheckScene.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/input/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kReferenceWidth = 720, kReferenceHeight = 1280;

// Text that does not parse as a colour gives white instead of failing.
Color Hex(const char* text) { return Color::FromHex(text).value_or(Color::White()); }

// A point of the 720 x 1280 reference layout (y down) in world units.
Vec3 World(float x, float y) { return {(x - kReferenceWidth / 2) / 100, (kReferenceHeight / 2 - y) / 100, 0}; }

// A UI box centred on a point of the reference layout (y down), hung from
// the top of the screen so that taller screens only add room below.
GameObject* Box(engine::Scene& scene, const char* name, GameObject* parent, Vec2 center, Vec2 size) {
  GameObject* object = scene.CreateObject(name, parent);
  auto* rect = object->AddComponent<engine::RectTransform>();
  // The anchor is the middle of the parent's top edge, so x is measured from the centre line and y
  // becomes negative going down: the title's centre {360, 85} turns into (0, -85).
  rect->SetAnchorsAndSize({0.5f, 1}, size);
  rect->AnchoredPosition({center.x - kReferenceWidth / 2, -center.y});
  return object;
}

engine::Text* Label(GameObject* object, const std::string& content, float size, Color color, bool bold = false) {
  auto* text = object->AddComponent<engine::Text>();
  text->Content(content);
  text->FontSize(size);
  text->Color(color);
  text->Bold(bold);
  return text;
}

// The photograph, larger than its mask, so that the mask's edges crop it.
std::string BuildWorld(engine::Engine& engine) {
  engine::Scene& scene = engine.GetScene();
  engine::Resources& resources = engine.GetResources();
  std::vector<std::string> pictures = resources.NamesUnder("Pictures");
  // An empty folder and a picture that fails to load both leave photo null, so a single test below
  // covers them and the rest of the scene is still built.
  std::shared_ptr<engine::Sprite> photo = pictures.empty() ? nullptr : resources.LoadSprite(pictures.front());
  if (!photo) {
    engine::Log::Warning("check scene: no photograph under Pictures/");
  } else {
    GameObject* mask = scene.CreateObject("PhotoMask");
    mask->GetTransform().Position(World(360, 360));
    mask->GetTransform().LocalScale({6.0f, 4.2f, 1});
    GameObject* picture = scene.CreateObject("Photo");
    picture->GetTransform().Position(World(360, 360));
    // Dividing by the photograph's own width makes it 6.9 units wide whatever its size: one 13.8
    // units wide gets a scale of 0.5. The same factor on both axes keeps its proportions.
    float scale = 6.9f / photo->WorldSize().x;
    picture->GetTransform().LocalScale({scale, scale, 1});
    auto* sprite = picture->AddComponent<engine::SpriteRenderer>();
    sprite->Sprite(photo);
    sprite->Mask(mask->AddComponent<engine::SpriteMask>());

    GameObject* thumbnail = scene.CreateObject("PhotoGrey");
    thumbnail->GetTransform().Position(World(560, 520));
    thumbnail->GetTransform().LocalRotation(-8);
    float small = 1.5f / photo->WorldSize().x;
    thumbnail->GetTransform().LocalScale({small, small, 1});
    auto* grey = thumbnail->AddComponent<engine::SpriteRenderer>();
    // Both renderers share one sprite; the grey look is set on this renderer alone, and it gets no
    // mask.
    grey->Sprite(photo);
    grey->Look(engine::Texture::Look::Grey);
    // The thumbnail's centre lies 2 units right of the photograph's and 1.6 below it, so the two
    // can overlap and need a fixed order.
    grey->SortingOrder(1);
  }

  auto* line = scene.CreateObject("Line")->AddComponent<engine::LineRenderer>();
  // World puts the origin at the middle of the layout, 100 layout units to one world unit, with y
  // turned upwards: (80, 965) becomes (-2.8, -3.25), and the last point mirrors it at x = 2.8.
  line->Positions({World(80, 965), World(250, 930), World(470, 930), World(640, 965)});
  line->StartWidth(0.06f);
  line->EndWidth(0.18f);
  line->StartColor(Hex("#2f80ed"));
  line->EndColor(Hex("#e8742a"));
  // The empty name stands for "no photograph" and reaches Dump unchanged.
  return photo ? photo->texture->Name() : "";
}

}  // namespace

CheckScene* CheckScene::Build(engine::Engine& engine) {
  engine.MainCamera().BackgroundColor(Hex("#d8ecf6"));
  // Runs before the canvas is made; the name is kept until the component that reports it exists.
  std::string photoName = BuildWorld(engine);

  engine::Scene& scene = engine.GetScene();
  GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  const Color ink = Hex("#1b3a57"), soft = Hex("#44627d");
  Label(Box(scene, "Title", canvas, {360, 85}, {680, 90}), "<b>Globelle</b> engine check", 46, ink);
  Label(Box(scene, "Korean", canvas, {360, 660}, {680, 80}), "안녕하세요, 세계 여행!", 50, ink, true);
  Label(Box(scene, "English", canvas, {360, 745}, {680, 70}), "Hello, <color=#e8742a><b>world journey</b></color>!", 42,
        ink);
  Label(Box(scene, "About", canvas, {360, 845}, {640, 110}),
        "사진을 맞추며 세계를 여행하세요. Swap the blocks back into place and earn three stars.", 28, soft);

  // As large as the button but 4 to the right and 6 down, so a strip shows past the button's right
  // and lower edges.
  Box(scene, "ButtonShadow", canvas, {364, 1071}, {360, 110})->AddComponent<engine::Image>()->Color(Hex("#1b3a5740"));
  GameObject* button = Box(scene, "Button", canvas, {360, 1065}, {360, 110});
  button->AddComponent<engine::Image>()->Color(Hex("#2f80ed"));
  GameObject* label = scene.CreateObject("Label", button);
  // The label fills its parent instead of using Box, whose offsets are meant for the 720-wide
  // layout and not for a 360-wide button.
  label->AddComponent<engine::RectTransform>()->Stretch();
  Label(label, "눌러 보세요 · Tap me", 36, Color::White(), true);
  engine::Text* clicks = Label(Box(scene, "Clicks", canvas, {360, 1180}, {680, 60}), "clicks: 0", 30, soft);
  // UI pictures are SVG, rasterised at the size they are drawn.
  const std::pair<const char*, float> icons[] = {{"UI/btn_hint", 110}, {"UI/btn_share", 610}};
  for (auto [name, x] : icons) {
    // A missing icon is left out, and the rest of the screen works without it.
    if (auto picture = engine.GetResources().LoadSprite(name)) {
      auto* image = Box(scene, "Icon", canvas, {x, 1180}, {84, 84})->AddComponent<engine::Image>();
      image->Sprite(picture);
      // The boxes are square; this keeps a picture of another shape from being stretched to fit.
      image->PreserveAspect(true);
      // The icons are decoration, so they should not take taps.
      image->RaycastTarget(false);
    }
  }

  GameObject* root = scene.CreateObject("CheckScene");
  auto* check = root->AddComponent<CheckScene>();
  // These fields are filled in before the listener is added below, because OnButtonClick uses them
  // without testing for null.
  check->objButton = button;
  check->sClicksText = clicks;
  check->sClickSound = root->AddComponent<engine::AudioSource>();
  check->sClickSound->Clip("Sounds/00_button_click");
  check->_photoName = photoName;
  // The lambda holds a plain pointer, so the component has to live for as long as the button can
  // be clicked.
  button->AddComponent<engine::Button>()->AddListener([check] { check->OnButtonClick(); });
  return check;
}

void CheckScene::OnButtonClick() {
  ++_clicks;
  sClicksText->Content("clicks: " + std::to_string(_clicks));
  sClickSound->Play();
  // A new click restarts the bounce from rest, so quick taps never ratchet the size up.
  engine::TweenEngine& tweens = GetEngine().Tweens();
  // The old tween goes first; if it were still running, it could overwrite the scale set on the
  // next line.
  tweens.Cancel(_bounceTween);
  objButton->GetTransform().LocalScale(Vec3::One());
  // The handle is kept so that the next click can cancel this bounce. Scaling the button also
  // carries its child label along.
  _bounceTween = tweens.Screen()
                     .Scale(objButton, {kBounceScale, kBounceScale, 1}, kBounceSeconds)
                     .Ease(engine::Ease::OutQuad)
                     .PingPong(1)
                     .Start();
  engine::Log::Info("check scene: button clicked (" + std::to_string(_clicks) + ")");
}

void CheckScene::Dump(nlohmann::ordered_json& out) const {
  // ordered_json keeps insertion order, so the output lists clicks before photo.
  out["clicks"] = _clicks;
  out["photo"] = _photoName;
}
