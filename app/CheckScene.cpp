#include "app/CheckScene.h"

#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/device/Platform.h"
#include "engine/render/RenderBackend.h"
#include "engine/resources/Resources.h"

using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {

constexpr float kReferenceWidth = 720, kReferenceHeight = 1280;
const Rect kPhotoClip{60, 150, 600, 420};
const Rect kButton{180, 1010, 360, 110};

Color Hex(const char* text) { return Color::FromHex(text).value_or(Color::White()); }

}  // namespace

CheckScene* CheckScene::Build(engine::Engine& engine) {
  engine::GameObject* root = engine.GetScene().CreateObject("CheckScene");
  auto* click = root->AddComponent<engine::AudioSource>();
  click->Clip("Sounds/00_button_click");
  auto* scene = root->AddComponent<CheckScene>();
  scene->_click = click;
  return scene;
}

void CheckScene::Start() {
  engine::Resources& resources = GetEngine().GetResources();
  std::vector<std::string> pictures = resources.NamesUnder("Pictures");
  if (pictures.empty()) {
    engine::Log::Warning("check scene: no photograph under Pictures/");
    return;
  }
  _photo = resources.LoadSprite(pictures.front());
}

Rect CheckScene::ToScreen(Rect r) const {
  Vec2 screen = GetEngine().GetPlatform().ScreenSize();
  float sx = screen.x / kReferenceWidth, sy = screen.y / kReferenceHeight;
  return {r.x * sx, r.y * sy, r.width * sx, r.height * sy};
}

Rect CheckScene::ButtonRect() const { return ToScreen(kButton); }

void CheckScene::Update() {
  HandleTouches();
  DrawFrame();
}

void CheckScene::HandleTouches() {
  engine::Input& input = GetEngine().GetInput();
  Rect button = ButtonRect();
  for (int i = 0; i < input.TouchCount(); ++i) {
    const engine::Touch& touch = input.GetTouch(i);
    if (touch.fingerId != 0) continue;
    if (touch.phase == engine::TouchPhase::Began) _pressed = button.Contains(touch.position);
    if (touch.phase == engine::TouchPhase::Ended && _pressed) {
      _pressed = false;
      if (!button.Contains(touch.position)) continue;
      ++_clicks;
      _bounceStart = GetEngine().GetTime().Now();
      if (_click) _click->Play();
      engine::Log::Info("check scene: button clicked (" + std::to_string(_clicks) + ")");
    }
  }
}

void CheckScene::DrawFrame() {
  engine::RenderBackend& r = GetEngine().Renderer();
  Vec2 screen = GetEngine().GetPlatform().ScreenSize();
  const float scale = screen.x / kReferenceWidth;
  r.BeginFrame(Hex("#d8ecf6"));

  auto text = [&](Rect box, float size, std::vector<engine::TextRun> runs) {
    engine::TextDraw t;
    t.runs = std::move(runs);
    t.fontSize = size * scale;
    t.box = ToScreen(box);
    r.Draw(t);
  };
  text({20, 40, 680, 90}, 46, {{"Globelle", Hex("#1b3a57"), true}, {" engine check", Hex("#1b3a57"), false}});

  if (_photo) {
    // The photograph is drawn larger than its clip, which crops it like a block mask.
    Rect clip = ToScreen(kPhotoClip);
    float width = kPhotoClip.width * 1.15f * scale;
    float height = width * _photo->Height() / _photo->Width();
    engine::SpriteDraw photo;
    photo.texture = _photo->texture.get();
    photo.source = _photo->rect;
    photo.center = clip.Center();
    photo.size = {width, height};
    photo.clipped = true;
    photo.clip = clip;
    r.Draw(photo);
    // Its grey look, small and tilted, as a cleared stage shows.
    engine::SpriteDraw grey = photo;
    grey.look = engine::Texture::Look::Grey;
    grey.clipped = false;
    grey.size = {150 * scale, 150 * scale * _photo->Height() / _photo->Width()};
    grey.center = ToScreen({560, 520, 0, 0}).Min();
    grey.angle = 8;
    r.Draw(grey);
  }

  text({20, 620, 680, 80}, 50, {{"안녕하세요, 세계 여행!", Hex("#1b3a57"), true}});
  text({20, 710, 680, 70}, 42,
       {{"Hello, ", Hex("#1b3a57"), false}, {"world journey", Hex("#e8742a"), true}, {"!", Hex("#1b3a57"), false}});
  text({40, 790, 640, 110}, 28,
       {{"사진을 맞추며 세계를 여행하세요. Swap the blocks back into place and earn three stars.", Hex("#44627d"),
         false}});

  engine::LineDraw line;
  for (float x : {80.0f, 250.0f, 470.0f, 640.0f}) {
    Rect p = ToScreen({x, x == 250 || x == 470 ? 930.0f : 965.0f, 0, 0});
    line.points.push_back(p.Min());
  }
  line.startWidth = 6 * scale;
  line.endWidth = 18 * scale;
  line.startColor = Hex("#2f80ed");
  line.endColor = Hex("#e8742a");
  r.Draw(line);

  // The button bounces for a moment after each click.
  float bounce = 1;
  double t = GetEngine().GetTime().Now() - _bounceStart;
  if (_bounceStart >= 0 && t < kBounceSeconds) {
    float k = float(t / kBounceSeconds);
    bounce = 1 + 0.18f * std::sin(k * std::numbers::pi_v<float>) * (1 - k);
  }
  Rect b = ButtonRect();
  Vec2 c = b.Center();
  Rect scaled{c.x - b.width * bounce / 2, c.y - b.height * bounce / 2, b.width * bounce, b.height * bounce};
  engine::FillDraw fill;
  fill.rect = {scaled.x + 4 * scale, scaled.y + 6 * scale, scaled.width, scaled.height};
  fill.color = Hex("#1b3a5740");
  r.Draw(fill);
  fill.rect = scaled;
  fill.color = _pressed ? Hex("#2567c4") : Hex("#2f80ed");
  r.Draw(fill);
  engine::TextDraw label;
  label.runs = {{"눌러 보세요 · Tap me", Color::White(), true}};
  label.fontSize = 36 * scale * bounce;
  label.box = scaled;
  r.Draw(label);
  text({20, 1150, 680, 60}, 30, {{"clicks: " + std::to_string(_clicks), Hex("#44627d"), false}});
  r.EndFrame();
}

void CheckScene::Dump(nlohmann::ordered_json& out) const {
  Rect b = ButtonRect();
  out["clicks"] = _clicks;
  out["button"] = {b.x, b.y, b.width, b.height};
  out["photo"] = _photo ? _photo->texture->Name() : "";
}
