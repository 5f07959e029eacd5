// The house ad's card for the title screen: one of our other games, its
// animated picture over its title on a framed card marked as an ad, the
// whole card a button to its store page and a close button in its corner.
// The card stays hidden until VeltoADManager has media to show.
#pragma once

#include "engine/core/Vector.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class VeltoADManager;

class HouseAdLayout {
 public:
  // The panel's size in canvas units.
  static constexpr engine::Vec2 kSize{240, 256};

  // Builds it under `parent` (a canvas or a screen on one), pinned to
  // `anchor` of the parent and moved by `position` from there.
  static VeltoADManager* Build(engine::Scene& scene, engine::GameObject* parent, engine::Vec2 anchor,
                               engine::Vec2 position);
};
