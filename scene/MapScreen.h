// The map screen: the title over the world map, the region markers in
// their places with their names, the sea's waves, whale and clouds, the
// score bar, the zoom hint, the first-start hint, the travel question and
// the passport overlay.
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class CategoryView;
class ViewController;

class MapScreen {
 public:
  // Built inactive, so that its creation steps run once everything it
  // refers to is wired and started: see Show.
  static CategoryView* Build(engine::Scene& scene, engine::GameObject* canvas, ViewController* viewController);
  // Writes the credit line in the player's language and shows the screen.
  static void Show(CategoryView& view);
};
