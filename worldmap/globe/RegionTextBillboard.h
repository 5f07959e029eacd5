// A piece of the 3D map kept for the phone build: tested, but not placed in a scene.
// Keeps a globe marker's label readable: it faces the way the camera does
// and, when asked, sits just in front of the camera.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Camera;
}

class RegionTextBillboard : public engine::Component {
 public:
  // How far in front of the camera a label placed there sits; the flat
  // camera sees everything from this depth on.
  static constexpr float kNearClip = 0.3f;

  // The camera to face; the main camera when none is set.
  engine::Camera* m_Camera = nullptr;
  bool PositionInFrontCamera = false;
  float Offset = 0.001f;

 protected:
  void Awake() override;
  void Update() override;
};
