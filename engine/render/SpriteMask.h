// The clip rectangle of the sprites that point at it: its object's unit
// square (one world unit at scale 1, centred on the object) taken to the
// world as an axis-aligned box. A block's mask child scaled to (w, h) thus
// clips to w x h world units around it, and follows it as it moves and scales.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Transform.h"

namespace engine {

class SpriteMask : public Component {
 public:
  // The box in world units (y up).
  Rect WorldBox() const { return BoxThrough(GetTransform().WorldMatrix()); }
  // The unit square through a mapping (to the world, or straight to the screen).
  static Rect BoxThrough(const Affine& m);
};

}  // namespace engine
