// A sprite in the world: its picture centred on the object at 100 pixels
// per world unit, tinted, in full colour or grey, optionally mirrored, and
// optionally clipped to a SpriteMask's box.
#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Tracked.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Texture.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  const std::shared_ptr<engine::Sprite>& Sprite() const { return sprite_; }
  void Sprite(std::shared_ptr<engine::Sprite> sprite) { sprite_ = std::move(sprite); }
  engine::Color Color() const { return color_; }
  void Color(engine::Color c) { color_ = c; }
  Texture::Look Look() const { return look_; }
  void Look(Texture::Look look) { look_ = look; }
  bool FlipX() const { return flipX_; }
  void FlipX(bool flip) { flipX_ = flip; }
  bool FlipY() const { return flipY_; }
  void FlipY(bool flip) { flipY_ = flip; }
  // The mask clipping this sprite; a destroyed or inactive mask clips nothing.
  SpriteMask* Mask() const { return mask_.Get(); }
  void Mask(SpriteMask* mask) { mask_ = mask; }

 private:
  std::shared_ptr<engine::Sprite> sprite_;
  engine::Color color_ = engine::Color::White();
  Texture::Look look_ = Texture::Look::Color;
  bool flipX_ = false;
  bool flipY_ = false;
  ObjectRef<SpriteMask> mask_;
};

}  // namespace engine
