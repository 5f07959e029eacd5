// A picture filling its object's rectangle, tinted by its colour; without a
// sprite it is a plain rectangle of that colour (panels, dimmed backdrops).
// Pointer hits stop at it unless RaycastTarget is turned off.
#pragma once

#include <memory>

#include "engine/resources/Sprite.h"
#include "engine/resources/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  Image() : Graphic(true) {}

  const std::shared_ptr<engine::Sprite>& Sprite() const { return sprite_; }
  void Sprite(std::shared_ptr<engine::Sprite> sprite) { sprite_ = std::move(sprite); }
  Texture::Look Look() const { return look_; }
  void Look(Texture::Look look) { look_ = look; }
  // Fits the picture inside the rectangle, centred, instead of stretching it.
  bool PreserveAspect() const { return preserveAspect_; }
  void PreserveAspect(bool on) { preserveAspect_ = on; }

 private:
  std::shared_ptr<engine::Sprite> sprite_;
  Texture::Look look_ = Texture::Look::Color;
  bool preserveAspect_ = false;
};

}  // namespace engine
