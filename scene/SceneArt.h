// Small helpers the scene builders share: pictures by resource name and the
// animation channels that fade sprites and images.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/resources/Sprite.h"

namespace engine {
class GameObject;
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
  // Timeline channels: the alpha of the object's SpriteRenderer or Image.
  static void SpriteAlpha(engine::GameObject& object, float alpha);
  static void ImageAlpha(engine::GameObject& object, float alpha);

 private:
  static std::set<std::string>& AskedForList();
};
