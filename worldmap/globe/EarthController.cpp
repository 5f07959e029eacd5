/*
 * Follows the first touch: one that begins on the hit area starts a drag, its movement turns the
 * object, and lifting or cancelling it ends the drag.
 */
#include "worldmap/globe/EarthController.h"

#include "engine/Engine.h"
#include "engine/input/Camera.h"
#include "engine/input/HitArea.h"
#include "engine/input/Input.h"

using namespace engine;

void EarthController::Awake() { m_tm = &GetTransform(); }

void EarthController::Update() {
  Input& input = GetEngine().GetInput();
  if (input.TouchCount() < 1) {
    _dragging = false;
    return;
  }
  const Touch& touch = input.GetTouch(0);
  if (touch.phase == TouchPhase::Began) {
    auto* area = GetComponent<HitArea>();
    Vec2 world = GetEngine().MainCamera().ScreenToWorldPoint({touch.position.x, touch.position.y, 0}).XY();
    // Decided only when the touch begins, so a drag may leave the area.
    _dragging = area && area->IsActiveAndEnabled() && area->Contains(world);
  } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
    _dragging = false;
  } else if (_dragging && touch.phase == TouchPhase::Moved) {
    // Screen y grows downward: moving up is a negative delta.
    float dt = GetEngine().GetTime().DeltaTime();
    // With Speed 110 and a 0.02 s frame, 10 pixels to the right take 22 degrees off y, and 10
    // pixels up add 22 to x.
    Vec3 angles = m_tm->LocalEulerAngles();
    m_tm->LocalEulerAngles(
        {angles.x + dt * Speed * -touch.deltaPosition.y, angles.y - dt * Speed * touch.deltaPosition.x, angles.z});
  }
}
