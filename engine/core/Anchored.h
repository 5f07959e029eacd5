// A box placed by an anchored position (the UI's RectTransform is one):
// what tweens and timelines move, without knowing the UI.
#pragma once

#include "engine/core/Vector.h"

namespace engine {

class Anchored {
 public:
  virtual ~Anchored() = default;
  virtual Vec2 AnchoredPosition() const = 0;
  virtual void AnchoredPosition(Vec2 value) = 0;
};

}  // namespace engine
