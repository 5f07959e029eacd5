// Builds the one game scene in code: every object, its components, its
// layout and the references between them, then runs the start-up steps.
#pragma once

namespace engine {
class Engine;
}

class GameScene {
 public:
  static void Build(engine::Engine& engine);
};
