// The two effect objects over the board: the double match (two blocks home
// with one exchange) and the miss. Each plays once when the board activates
// it and ends by deactivating itself.
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class BoardEffects {
 public:
  static engine::GameObject* BuildMatch2Effect(engine::Scene& scene);
  static engine::GameObject* BuildMissMatchEffect(engine::Scene& scene);
};
