// A picture filling its object's rectangle, tinted by its colour; without a
// sprite it is a plain rectangle of that colour (panels, dimmed backdrops).
// Pointer hits stop at it unless RaycastTarget is turned off.
#pragma once

#include <memory>

#include "engine/core/Rect.h"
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
  // The part of a box the picture covers: the box itself, or the picture
  // fitted inside it and centred when it keeps its aspect.
  Rect Fitted(Rect box) const {
    if (!sprite_ || !preserveAspect_ || sprite_->Width() <= 0 || sprite_->Height() <= 0 || box.height == 0) return box;
    const float aspect = sprite_->Width() / sprite_->Height();
    const Vec2 center = box.Center();
    if (box.width / box.height > aspect) {
      box.width = box.height * aspect;
    } else {
      box.height = box.width / aspect;
    }
    return {center.x - box.width / 2, center.y - box.height / 2, box.width, box.height};
  }

 private:
  std::shared_ptr<engine::Sprite> sprite_;
  Texture::Look look_ = Texture::Look::Color;
  bool preserveAspect_ = false;
};

}  // namespace engine
