/*
 * Takes the centred unit square through an affine mapping and returns its bounding box as
 * half-extents around the mapped centre.
 */
#include "engine/render/SpriteMask.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rect SpriteMask::BoxThrough(const Affine& m) {
  Vec3 center = m.Apply({0, 0});
  float halfWidth = (std::fabs(m.a) + std::fabs(m.c)) / 2, halfHeight = (std::fabs(m.b) + std::fabs(m.d)) / 2;
  return Rect(center.x - halfWidth, center.y - halfHeight, halfWidth * 2, halfHeight * 2);
}

}  // namespace engine
