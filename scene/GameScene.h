// Builds the one game scene in code: every object, its components, its
// layout and the references between them.
#pragma once

namespace engine {
class Engine;
}

class GameScene {
 public:
  // The world (background, board, reference picture), the screens and the
  // controller; the controller then runs the start-up sequence and the map
  // screen shows.
  static void Build(engine::Engine& engine);
};
