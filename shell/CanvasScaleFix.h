// Chooses what the UI on its object scales with: the width on a phone
// (narrower than 0.74 width to height), the height on a tablet or a wide
// desktop window, so nothing laid out for 720 x 1280 leaves the screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

class CanvasScaleFix : public engine::Component {
 public:
  static constexpr float kHeightFromRatio = 0.74f;

  void UpdateResolutionRate();

 protected:
  void Start() override;
  // A desktop window can be resized at any time; the rule is applied again then.
  void Update() override;

 private:
  engine::Vec2 _screen;
};
