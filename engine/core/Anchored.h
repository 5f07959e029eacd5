// A box placed by an anchored position (the UI's RectTransform is one):
// what tweens and timelines move, without knowing the UI. A component of
// its own line of descent, not a second base: a component's type is looked
// up on every GetComponent, and one base keeps that lookup short.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

class Anchored : public Component {
 public:
  virtual Vec2 AnchoredPosition() const = 0;
  virtual void AnchoredPosition(Vec2 value) = 0;
};

}  // namespace engine
