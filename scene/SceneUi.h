// The builders of UI objects that every screen of the scene uses, in canvas
// units (720 x 1280 for the design, y up). Each takes the same arguments in
// the same order: scene, name, parent, anchor, position, size, then what is
// particular to it; the last, where given, is the pivot, which is the anchor's
// own point unless told. A screen's layout is a list of these calls.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/render/RenderBackend.h"
#include "scene/SceneArt.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
}  // namespace engine

// How a picture shows: whether it takes taps, whether it keeps its aspect.
struct PictureLook {
  bool raycast = true;
  bool preserveAspect = false;
};

// How a label writes.
struct TextLook {
  engine::TextDraw::Align align = engine::TextDraw::Align::Center;
  engine::Color color = SceneArt::kInk;
  bool bold = true;
};

// A plate button's word: its size and how far it keeps in from the plate's
// edges (the plate pictures keep a shadow strip along their bottom edge, so
// the word sits a little high).
struct PlateLook {
  float fontSize;
  engine::Vec2 inset;
};

class SceneUi {
 public:
  static constexpr engine::Vec2 kCentre{0.5f, 0.5f};
  // The plates of the map and those of the pop-ups.
  static constexpr PlateLook kMapPlate{34, {24, 16}};
  static constexpr PlateLook kPopUpPlate{32, {28, 16}};

  // A rectangle of that size whose pivot sits on the anchor, moved by position.
  static engine::GameObject* Box(engine::Scene& scene, std::string name, engine::GameObject* parent,
                                 engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                                 std::optional<engine::Vec2> pivot = std::nullopt);
  // A box covering its parent.
  static engine::GameObject* Fill(engine::Scene& scene, std::string name, engine::GameObject* parent);
  // A screen: the full height of the canvas and the 720 units of the design
  // across, centred, so that wider windows show the background at the sides.
  static engine::GameObject* Screen(engine::Scene& scene, std::string name, engine::GameObject* canvas);
  // A packaged picture in a box; none when the name is empty (a plain panel).
  static engine::Image* Picture(engine::Scene& scene, std::string name, engine::GameObject* parent,
                                std::string_view picture, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                                PictureLook look = {}, std::optional<engine::Vec2> pivot = std::nullopt);
  static engine::Text* Label(engine::Scene& scene, std::string name, engine::GameObject* parent, engine::Vec2 anchor,
                             engine::Vec2 position, engine::Vec2 size, float fontSize, TextLook look = {},
                             std::optional<engine::Vec2> pivot = std::nullopt);
  // A label with a text of the tables: it follows the language.
  static engine::Text* TextLabel(engine::Scene& scene, std::string name, engine::GameObject* parent,
                                 engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, float fontSize,
                                 int32_t textId, TextLook look = {}, std::optional<engine::Vec2> pivot = std::nullopt);
  // A picture button running onClick (if any).
  static engine::Button* PictureButton(engine::Scene& scene, std::string name, engine::GameObject* parent,
                                       std::string_view picture, engine::Vec2 anchor, engine::Vec2 position,
                                       engine::Vec2 size, std::function<void()> onClick, PictureLook look = {},
                                       std::optional<engine::Vec2> pivot = std::nullopt);
  // An icon with a word of the tables under it, captionWidth across: the
  // button is the icon's box, and both are its face (they darken with a
  // press and take its taps). The icon is the child "Icon", the word "Caption".
  static engine::Button* IconButton(engine::Scene& scene, std::string name, engine::GameObject* parent,
                                    std::string_view picture, engine::Vec2 anchor, engine::Vec2 position,
                                    engine::Vec2 size, int32_t textId, float fontSize, float captionWidth,
                                    std::function<void()> onClick);
  // A plate picture stretched to the button, with a word of the tables on its face in white.
  static engine::Button* PlateButton(engine::Scene& scene, std::string name, engine::GameObject* parent,
                                     std::string_view plate, engine::Vec2 anchor, engine::Vec2 position,
                                     engine::Vec2 size, int32_t textId, std::function<void()> onClick, PlateLook look,
                                     std::optional<engine::Vec2> pivot = std::nullopt);
  // A column that scrolls, filling its parent below `top` units: its
  // contents, `width` across, hang from the top of the list by their bottom
  // edge and grow as rows join. Clear, but it takes the pointer: a drag or
  // the wheel between rows scrolls it too. Returns the contents.
  static engine::RectTransform* List(engine::Scene& scene, std::string name, engine::GameObject* parent, float top,
                                     float width);
};
