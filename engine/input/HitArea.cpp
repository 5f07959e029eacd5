/*
 * Finds the objects whose round areas cover a screen point, by turning the point into world units
 * once and measuring its distance to each active area.
 */
#include "engine/input/HitArea.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Camera.h"

namespace engine {

bool HitArea::Contains(Vec2 world) const {
  Vec3 scale = GetTransform().LossyScale();
  // The larger axis counts, so the area stays a circle: radius 0.5 at scale (2, -3) reaches 1.5.
  float r = radius_ * std::max(std::fabs(scale.x), std::fabs(scale.y));
  return (world - GetTransform().Position().XY()).Length() <= r;
}

std::vector<GameObject*> HitArea::RaycastAll(const Scene& scene, const Camera& camera, Vec2 screen) {
  Vec2 world = camera.ScreenToWorldPoint({screen.x, screen.y, 0}).XY();
  std::vector<GameObject*> hits;
  for (HitArea* area : scene.FindObjectsOfType<HitArea>())
    if (area->IsActiveAndEnabled() && area->Contains(world)) hits.push_back(&area->GetGameObject());
  return hits;
}

}  // namespace engine
