/*
 * Gathers its child waves once, then draws again and again for each one whether it shows.
 */
#include "worldmap/Waves.h"

#include "engine/Engine.h"
#include "worldmap/Wave.h"

using namespace engine;

void Waves::Awake() {
  if (_waves.empty()) _waves = GetGameObject().GetComponentsInChildren<Wave>(true);
}

void Waves::OnEnable() { StartRoutine(Loop()); }

Routine Waves::Loop() {
  for (;;) {
    for (Wave* wave : _waves) {
      GameObject& object = wave->GetGameObject();
      if (GetEngine().GetRandom().Range(0, 2) == 0) {
        object.SetActive(false);
      } else if (!object.ActiveSelf()) {
        // Only a hidden wave is switched on; one already showing keeps its style and place.
        object.SetActive(true);
      }
    }
    co_await Wait(3.3f);
  }
}
