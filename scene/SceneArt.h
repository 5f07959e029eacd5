// The art the scene builders share: pictures by resource name, the colours
// of the game's UI, the pop-up panel's frame and the animation channels that
// fade sprites and images.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/resources/Sprite.h"

namespace engine {
class GameObject;
class Image;
class Scene;
}  // namespace engine

class PictureCell;

class SceneArt {
 public:
  // The palette, one definition each. Ink of the game's texts: a deep sea blue.
  static constexpr engine::Color kInk{0.04f, 0.22f, 0.33f, 1};
  // Ink of the lines under a pop-up's question: hints, notes, waiting.
  static constexpr engine::Color kSoftInk{0.27f, 0.38f, 0.49f, 1};
  // The open sea round the map's tiles.
  static constexpr engine::Color kSea{0.18f, 0.61f, 0.84f, 1};
  // Behind a pop-up: the screen under it, dimmed.
  static constexpr engine::Color kDim{0.02f, 0.1f, 0.18f, 0.6f};
  // The map's score bar.
  static constexpr engine::Color kBar{1.0f, 0.96f, 0.9f, 0.92f};
  // Nothing drawn, but the pointer is taken.
  static constexpr engine::Color kClear{1, 1, 1, 0};
  // White a little see-through: a photograph's mount, a cloud.
  static constexpr engine::Color kMist{1, 1, 1, 0.85f};
  // The dark band under a photograph's credit.
  static constexpr engine::Color kCreditBand{0.04f, 0.16f, 0.28f, 0.7f};
  // A notice over a screen: the ink, nearly opaque.
  static constexpr engine::Color kNotice{0.04f, 0.22f, 0.33f, 0.92f};
  // The packaged picture, or none (with a log line) when it is missing.
  static std::shared_ptr<engine::Sprite> Picture(std::string_view name);
  // Every picture name the scene has asked for since the process started,
  // so the content checker can prove that each one ships.
  static const std::set<std::string>& AskedFor() { return AskedForList(); }
  // The picture layer and its clipping mask under a block's root, wired to
  // the block: every board block and mini block is cut the same way.
  static void AddMaskedPicture(engine::Scene& scene, engine::GameObject* root, PictureCell& cell);
  // Where the pop-up panel picture ("UI/panel_popup") draws its paper's
  // edge and its dashed frame, as fractions of its size in from each side:
  // whatever lies on the panel keeps inside the frame, and what the panel
  // is to hide lies inside the edge.
  struct Insets {
    float left, top, right, bottom;
  };
  static constexpr Insets kPanelEdge{12.0f / 600, 10.0f / 640, 12.0f / 600, 26.0f / 640};
  static constexpr Insets kPanelFrame{40.0f / 600, 38.0f / 640, 40.0f / 600, 62.0f / 640};
  // The part of a UI picture's rectangle on screen (pixels, y down) inside
  // its drawn frame: the dashed frame of the pop-up panel, the picture as
  // drawn (fitted when it keeps its aspect) for any other one.
  static engine::Rect InsideFrame(const engine::Image& image);
  // Timeline channels: the alpha of the object's SpriteRenderer or Image.
  static void SpriteAlpha(engine::GameObject& object, float alpha);
  static void ImageAlpha(engine::GameObject& object, float alpha);

 private:
  static std::set<std::string>& AskedForList();
};
