// The orthographic main camera of the world layer. It shows the 7.2 x 12.8
// world units of the portrait design whole on every screen: 7.2 across on
// screens as narrow as 9:16 or narrower (phones; the height follows the
// aspect ratio, 16 on a 9:20 phone), and 12.8 down on wider ones (tablets,
// desktop windows), whose sides then show more of the background. Screen pixels have y growing downward, world units
// and the viewport (0..1 across, 0 at the bottom) y growing upward. The camera has no depth of its own: a point's z
// passes through the conversions.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"

namespace engine {

struct ScreenPass;

class Camera {
 public:
  static constexpr float kWorldWidth = 7.2f;
  static constexpr float kWorldHeight = 12.8f;

  // The engine passes the window size every frame; a size without area (a
  // minimised window) keeps the last real one, so no conversion divides by zero.
  void SetScreenSize(Vec2 size);
  Vec2 ScreenSize() const { return screen_; }

  // Where the camera looks, in world units; z is ignored and reads as 0.
  Vec3 Position() const { return {position_.x, position_.y, 0}; }
  void Position(Vec3 p) { position_ = p.XY(); }
  // What the world layer is cleared to before anything is drawn.
  engine::Color BackgroundColor() const { return background_; }
  void BackgroundColor(engine::Color c) { background_ = c; }

  // Half the visible height in world units.
  float OrthographicSize() const { return screen_.y / PixelsPerUnit() / 2; }
  float Aspect() const { return screen_.x / screen_.y; }
  // Windows wider than 4:3 (desktop windows, a phone on its side) have room
  // beside the portrait design: the screens take their landscape arrangement.
  static constexpr float kLandscapeAspect = 4.0f / 3.0f;
  bool Landscape() const { return Aspect() > kLandscapeAspect; }
  // Screen pixels per world unit.
  float PixelsPerUnit() const { return std::min(screen_.x / kWorldWidth, screen_.y / kWorldHeight); }

  // Screen pixels (y down) to world units; the argument's z (the depth in
  // front of the camera) comes back as the world z.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  // World units to screen pixels as one mapping, for the renderer.
  Affine WorldToScreenMatrix() const;

  // Full-screen passes run over the camera's picture every frame, in the
  // order they were added, before the UI is drawn on top. The owner of a
  // pass removes it before the pass goes away.
  void AddImageEffect(const ScreenPass* pass);
  void RemoveImageEffect(const ScreenPass* pass);
  const std::vector<const ScreenPass*>& ImageEffects() const { return effects_; }

 private:
  Vec2 screen_{720, 1280};
  Vec2 position_;
  engine::Color background_ = engine::Color::Black();
  std::vector<const ScreenPass*> effects_;
};

}  // namespace engine
