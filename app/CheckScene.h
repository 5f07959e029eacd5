// The engine check scene the program shows until the game scene exists.
// In the world: a photograph clipped by a mask (as the board's blocks are),
// its grey look small and tilted, and a thick line whose width and colour
// run along it. On the canvas: a Korean and an English label, a wrapped
// paragraph, two SVG icons, and a button that bounces (a screen tween),
// clicks and counts when tapped. It proves the backends end to end: pictures, text, lines,
// touches, tweens, sound, screenshots and dumps.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/device/DumpSection.h"

namespace engine {
class AudioSource;
class Engine;
class GameObject;
class Text;
}  // namespace engine

class CheckScene : public engine::Component, public engine::DumpSection {
 public:
  static constexpr float kBounceScale = 1.15f;
  static constexpr float kBounceSeconds = 0.12f;

  // Builds the scene's objects (the world pictures, "Canvas" and "CheckScene").
  static CheckScene* Build(engine::Engine& engine);

  // What a tap on the button does: count, sound, bounce.
  void OnButtonClick();

  std::string DumpName() const override { return "check"; }
  void Dump(nlohmann::ordered_json& out) const override;

 private:
  engine::GameObject* objButton = nullptr;
  engine::Text* sClicksText = nullptr;
  engine::AudioSource* sClickSound = nullptr;
  std::string _photoName;
  int _clicks = 0;
  int _bounceTween = -1;
};
