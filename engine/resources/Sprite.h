// A region of a texture drawn as one picture. 100 pixels make one world unit,
// so a photograph's pixel size is its size in board units at scale 1.
#pragma once

#include <memory>

#include "engine/core/Rect.h"
#include "engine/resources/Texture.h"

namespace engine {

struct Sprite {
  static constexpr float kPixelsPerUnit = 100.0f;

  std::shared_ptr<Texture> texture;
  // Pixel rectangle inside the texture, from its top-left corner.
  Rect rect;

  static std::shared_ptr<Sprite> Whole(std::shared_ptr<Texture> texture) {
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = Rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    sprite->texture = std::move(texture);
    return sprite;
  }
  float Width() const { return rect.width; }
  float Height() const { return rect.height; }
  Vec2 WorldSize() const { return {rect.width / kPixelsPerUnit, rect.height / kPixelsPerUnit}; }
};

}  // namespace engine
