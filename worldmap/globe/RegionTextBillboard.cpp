#include "worldmap/globe/RegionTextBillboard.h"

#include "engine/Engine.h"
#include "engine/input/Camera.h"

using namespace engine;

void RegionTextBillboard::Awake() {
  if (!m_Camera) m_Camera = &GetEngine().MainCamera();
}

void RegionTextBillboard::Update() {
  if (!m_Camera) return;
  Transform& t = GetTransform();
  // The camera looks along +z with its up along +y and never turns.
  if (PositionInFrontCamera) {
    Vec3 eye = m_Camera->Position();
    t.Position({eye.x, eye.y, eye.z + kNearClip + Offset});
  }
  t.LocalEulerAngles({0, 0, t.LocalEulerAngles().z});
  t.Rotation(0);
}
