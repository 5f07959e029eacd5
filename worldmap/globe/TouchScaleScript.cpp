/*
 * Each frame the number of touches picks the path. One finger turns sRotateObject only while
 * ObjectUnder finds nothing beneath it; two fingers only set the status. PrevPoint and
 * initTouchDist carry the last position and spread between frames, so both paths work on changes.
 */
#include "worldmap/globe/TouchScaleScript.h"

#include <limits>

#include "engine/Engine.h"
#include "engine/input/HitArea.h"
#include "engine/input/Input.h"

using namespace engine;

void TouchScaleScript::Start() { TouchStatus = "Idle"; }

GameObject* TouchScaleScript::ObjectUnder(Vec2 screen) const {
  GameObject* region = nullptr;
  GameObject* earth = nullptr;
  float z = std::numeric_limits<float>::infinity();
  for (GameObject* hit : HitArea::RaycastAll(GetGameObject().GetScene(), GetEngine().MainCamera(), screen)) {
    // A smaller z is nearer, since the camera looks along +z; at equal depth the first hit stays.
    if (hit->CompareTag("Region") && hit->GetTransform().Position().z < z) {
      z = hit->GetTransform().Position().z;
      region = hit;
    } else if (hit->CompareTag("Earth")) {
      earth = hit;
    }
  }
  return region ? region : earth;
}

void TouchScaleScript::Update() {
  Input& input = GetEngine().GetInput();
  if (input.TouchCount() == 1) {
    const Touch& touch = input.GetTouch(0);
    _target = ObjectUnder(touch.position);
    if (_target) return;
    if (touch.phase == TouchPhase::Began) {
      TouchStatus = "Touch Began";
      PrevPoint = touch.position;
    } else if (touch.phase == TouchPhase::Moved) {
      TouchStatus = "Touch Moved";
      Vec2 d = touch.position - PrevPoint;
      if (sRotateObject) {
        Transform& t = sRotateObject->GetTransform();
        Vec3 angles = t.LocalEulerAngles();
        // The axes cross: a drag of (10, 4) adds 4 to the x angle and takes 10 from y.
        t.LocalEulerAngles({angles.x + d.y, angles.y - d.x, angles.z});
      }
      PrevPoint = touch.position;
    } else if (touch.phase == TouchPhase::Ended) {
      TouchStatus = "Touch Ended";
    }
  } else if (input.TouchCount() == 2) {
    float d = (input.GetTouch(0).position - input.GetTouch(1).position).Length();
    // A spread going from 100 to 120 reads as Magnifying, then 90 as Reducing; an unchanged one
    // keeps the last status.
    if (d > initTouchDist) {
      TouchStatus = "Magnifying";
    } else if (d < initTouchDist) {
      TouchStatus = "Reducing";
    }
    initTouchDist = d;
  } else {
    TouchStatus = "Idle";
  }
}
