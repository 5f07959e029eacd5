// A round area of the world layer that a pointer can hit, for objects that
// are not UI: a pick casts a ray from the camera through a screen point,
// along the depth axis, and meets every enabled area around that point.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

class Camera;
class Scene;

class HitArea : public Component {
 public:
  // World units at scale 1; the object's scale grows it.
  float Radius() const { return radius_; }
  void Radius(float radius) { radius_ = radius; }
  bool Contains(Vec2 world) const;

  // The objects of every active, enabled area that the ray through the
  // screen point (pixels, y down) meets, in hierarchy order.
  static std::vector<GameObject*> RaycastAll(const Scene& scene, const Camera& camera, Vec2 screen);

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
