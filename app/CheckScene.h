// The engine check scene the program shows until the game scene exists: a
// photograph with a clip rectangle and a grey copy, a Korean and an English
// label, a gradient line and a button that bounces and clicks when tapped.
// It proves the backends end to end: pictures, text, lines, touches, sound,
// screenshots and dumps.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/device/DumpSection.h"
#include "engine/resources/Sprite.h"

namespace engine {
class AudioSource;
class Engine;
}  // namespace engine

class CheckScene : public engine::Component, public engine::DumpSection {
 public:
  static constexpr float kBounceSeconds = 0.35f;

  // Adds the scene's root object ("CheckScene") to the engine's scene.
  static CheckScene* Build(engine::Engine& engine);

  int Clicks() const { return _clicks; }
  // The button's rectangle on screen, in pixels (y down).
  engine::Rect ButtonRect() const;

  std::string DumpName() const override { return "check"; }
  void Dump(nlohmann::ordered_json& out) const override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void HandleTouches();
  void DrawFrame();
  // A rectangle of the 720 x 1280 reference space on screen.
  engine::Rect ToScreen(engine::Rect reference) const;

  std::shared_ptr<engine::Sprite> _photo;
  engine::AudioSource* _click = nullptr;
  int _clicks = 0;
  bool _pressed = false;
  double _bounceStart = -1;
};
