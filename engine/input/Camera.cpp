/*
 * Converts points between screen pixels, world units and the viewport, and keeps the list of image
 * effects. The world conversions share one scale for both axes and put the camera's position at
 * the middle of the screen.
 */
#include "engine/input/Camera.h"

#include <algorithm>

namespace engine {

void Camera::SetScreenSize(Vec2 size) {
  if (size.x > 0 && size.y > 0) screen_ = size;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  float ppu = PixelsPerUnit();
  // At 720 x 1280 the scale is 100, so with the camera at the origin pixel (0, 0) gives (-3.6,
  // 6.4).
  return {position_.x + (screen.x - screen_.x / 2) / ppu, position_.y + (screen_.y / 2 - screen.y) / ppu, screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return WorldToScreenMatrix().Apply(world); }

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 screen = WorldToScreenPoint(world);
  return {screen.x / screen_.x, 1 - screen.y / screen_.y, world.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  return ScreenToWorldPoint({viewport.x * screen_.x, (1 - viewport.y) * screen_.y, viewport.z});
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
  return {screen.x / screen_.x, 1 - screen.y / screen_.y, screen.z};
}

Affine Camera::WorldToScreenMatrix() const {
  float ppu = PixelsPerUnit();
  Affine m;
  m.a = ppu;
  // Negative because screen y grows downward and world y upward.
  m.d = -ppu;
  m.tx = screen_.x / 2 - position_.x * ppu;
  m.ty = screen_.y / 2 + position_.y * ppu;
  return m;
}

void Camera::AddImageEffect(const ScreenPass* pass) {
  // A pass already listed keeps its place and is not run twice.
  if (pass && std::find(effects_.begin(), effects_.end(), pass) == effects_.end()) effects_.push_back(pass);
}

void Camera::RemoveImageEffect(const ScreenPass* pass) { std::erase(effects_, pass); }

}  // namespace engine
