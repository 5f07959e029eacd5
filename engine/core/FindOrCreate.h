// The lookup of the game's managers: the scene's component of type T
// (inactive objects included), or else a new root object of the given name
// carrying one.
#pragma once

#include <string>

#include "engine/core/Scene.h"

namespace engine {

template <class T>
T* FindOrCreate(Scene& scene, std::string name) {
  if (T* found = scene.FindObjectOfType<T>(true)) return found;
  return scene.CreateObject(std::move(name))->template AddComponent<T>();
}

}  // namespace engine
