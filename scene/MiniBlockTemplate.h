// A cell of the reference picture: the picture layer (grey until the colour
// item), its mask and the cell frame the grid item shows.
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class MiniBlockTemplate {
 public:
  static engine::GameObject* Build(engine::Scene& scene);
};
