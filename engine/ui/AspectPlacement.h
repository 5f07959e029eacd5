// Places the UI box on its object one way in windows up to 4:3 and another
// in wider ones (Camera::Landscape): a screen docked beside the board, a list
// as wide as the window. It applies the placement that fits as the object
// shows and whenever the window crosses the line, and leaves the box alone
// otherwise, so the portrait placement is the one the box was built with.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

class AspectPlacement : public Component {
 public:
  struct Placement {
    Vec2 anchorMin, anchorMax, pivot, position, size;
  };

  // The portrait placement is the box's own at the time of the call.
  void Keep(const Placement& landscape);
  bool Landscape() const { return landscape_; }

 protected:
  void OnEnable() override { Apply(); }
  void Update() override { Apply(); }

 private:
  void Apply();

  Placement portrait_{}, wide_{};
  bool kept_ = false;
  bool applied_ = false;
  bool landscape_ = false;
};

}  // namespace engine
