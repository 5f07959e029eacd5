// What every visible UI element shares: a colour, and whether pointer hits
// stop at it. Buttons darken their graphic while pressed through a separate
// state tint, so that game code setting the colour and the press feedback
// never overwrite each other.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Graphic : public Component {
 public:
  explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}

  engine::Color Color() const { return color_; }
  void Color(engine::Color c) { color_ = c; }
  // Whether RaycastAll reports this element (and pointer events reach it).
  bool RaycastTarget() const { return raycastTarget_; }
  void RaycastTarget(bool on) { raycastTarget_ = on; }
  engine::Color StateTint() const { return stateTint_; }
  void StateTint(engine::Color c) { stateTint_ = c; }
  // The colour drawn: the colour times the state tint.
  engine::Color DrawnColor() const {
    return {color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b, color_.a * stateTint_.a};
  }

 private:
  engine::Color color_ = engine::Color::White();
  engine::Color stateTint_ = engine::Color::White();
  bool raycastTarget_;
};

}  // namespace engine
