// A piece of the 3D map kept for the phone build: tested, but not placed in a scene.
// Turns its object (the globe) while the pointer drags on its hit area: the
// pointer's movement turns it about the screen's horizontal and vertical
// axes, faster the longer the frame.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

class EarthController : public engine::Component {
 public:
  // Degrees a second per pixel of pointer movement.
  float Speed = 110;

  bool Dragging() const { return _dragging; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Transform* m_tm = nullptr;
  bool _dragging = false;
};
