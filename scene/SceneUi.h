// Small builders of UI objects that every screen of the scene uses: a box
// on an anchor, a picture, a label and a button, in canvas units (720 x
// 1280 for the design, y up).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/render/RenderBackend.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
}  // namespace engine

class SceneUi {
 public:
  // Ink of the game's texts: a deep sea blue.
  static constexpr engine::Color kInk{0.04f, 0.22f, 0.33f, 1};

  // A rectangle of that size whose pivot sits on the anchor, moved by position.
  static engine::GameObject* Box(engine::Scene& scene, std::string name, engine::GameObject* parent, engine::Vec2 anchor,
                                 engine::Vec2 position, engine::Vec2 size);
  // A box covering its parent.
  static engine::GameObject* Fill(engine::Scene& scene, std::string name, engine::GameObject* parent);
  // A screen: the full height of the canvas and the 720 units of the design
  // across, centred, so that wider windows show the background at the sides.
  static engine::GameObject* Screen(engine::Scene& scene, std::string name, engine::GameObject* canvas);
  // A packaged picture in a box; none when the name is empty (a plain panel).
  static engine::Image* Picture(engine::Scene& scene, std::string name, engine::GameObject* parent,
                                std::string_view picture, engine::Vec2 anchor, engine::Vec2 position,
                                engine::Vec2 size);
  static engine::Text* Label(engine::Scene& scene, std::string name, engine::GameObject* parent, engine::Vec2 anchor,
                             engine::Vec2 position, engine::Vec2 size, float fontSize,
                             engine::TextDraw::Align align = engine::TextDraw::Align::Center);
  // A picture button running onClick (if any).
  static engine::Button* PictureButton(engine::Scene& scene, std::string name, engine::GameObject* parent,
                                       std::string_view picture, engine::Vec2 anchor, engine::Vec2 position,
                                       engine::Vec2 size, std::function<void()> onClick);
};
