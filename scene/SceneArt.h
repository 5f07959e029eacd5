// Small helpers the scene builders share: pictures by resource name and the
// animation channels that fade sprites and images.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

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
