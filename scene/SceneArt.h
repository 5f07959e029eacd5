// Small helpers the scene builders share: pictures by resource name and the
// animation channels that fade sprites and images.
#pragma once

#include <memory>
#include <string_view>

#include "engine/resources/Sprite.h"

namespace engine {
class GameObject;
}

class SceneArt {
 public:
  // The packaged picture, or none (with a log line) when it is missing.
  static std::shared_ptr<engine::Sprite> Picture(std::string_view name);
  // Timeline channels: the alpha of the object's SpriteRenderer or Image.
  static void SpriteAlpha(engine::GameObject& object, float alpha);
  static void ImageAlpha(engine::GameObject& object, float alpha);
};
