// A piece of the 3D map kept for the phone build: tested, but not placed in a scene.
// The globe variant's touch reader: one finger dragging off the markers
// turns an object; two fingers report whether they spread or pinch.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Tracked.h"
#include "engine/core/Vector.h"

class TouchScaleScript : public engine::Component {
 public:
  // Set in the scene: the object a drag turns.
  engine::GameObject* sRotateObject = nullptr;
  engine::Vec2 PrevPoint;
  float initTouchDist = 0;
  std::string TouchStatus;
  float rotateRate = 0;

  engine::GameObject* Target() const { return _target.Get(); }
  // Under the pointer: the "Region"-tagged hit nearest the camera, else the
  // last "Earth"-tagged hit, else none.
  engine::GameObject* ObjectUnder(engine::Vec2 screen) const;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::ObjectRef<engine::GameObject> _target;
};
