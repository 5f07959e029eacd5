// Builds the one game scene in code: every object, its components, its
// layout and the references between them, then runs the start-up steps.
#pragma once

namespace engine {
class Engine;
}

class GameScene {
 public:
  static void Build(engine::Engine& engine);
  // Loads the region records (or makes them for every region of the map on
  // a first start) and opens the first stage still to clear of the first
  // region; after a clear the next playable stage follows. This stands in
  // for the map and the stage list until those screens exist.
  static void PlayFirstStage(engine::Engine& engine);
};
