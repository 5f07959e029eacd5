// The one live instance of a game-wide manager, found in the scene or made on
// first use, and forgotten between tests. Each manager's own Init decides when
// it starts: some only the first time, others again on every call.
#pragma once

#include "engine/core/FindOrCreate.h"
#include "engine/core/Tracked.h"

namespace engine {

// T derives from SceneManager<T> and names the object made to carry it with
// `static constexpr const char* kManagerName`.
template <class T>
class SceneManager {
 public:
  // The live instance; none until it was found or made.
  static inline ObjectRef<T> Manager;

  // Manager, first found in the scene (inactive objects included) or made on a
  // new root object named kManagerName when there is none.
  static T* FindOrMake(Scene& scene) {
    if (!Manager) Manager = FindOrCreate<T>(scene, T::kManagerName);
    return Manager.Get();
  }

  static void ResetForTests() { Manager.Reset(); }
};

}  // namespace engine
