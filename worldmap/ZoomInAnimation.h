// The zoom-in half of the map's zoom hint: its timeline calls these at the
// start and end of the half, switching between the two marks.
#pragma once

#include "engine/core/Component.h"

class ZoomInAnimation : public engine::Component {
 public:
  // Set in the scene.
  engine::GameObject* zoomin = nullptr;
  engine::GameObject* zoomout = nullptr;

  void ZoomInAnimationStart();
  void ZoomInAnimationFinished();
};
