// The map screen: for now a list of the content's regions, a button each,
// over the sky; the world map replaces the list.
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class CategoryView;

class MapScreen {
 public:
  // Built inactive; the scene activates it once the screen controller runs.
  static CategoryView* Build(engine::Scene& scene, engine::GameObject* canvas);
};
