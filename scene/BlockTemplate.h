// The board block as the board copies it for every cell: the picture layer
// clipped by its mask, the outline shown while the block is away from home,
// the selection frame, the flash of a tapped placed block, and the arrival
// animation "BlockPosMatch" (a short pop and glow).
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class BlockTemplate {
 public:
  static engine::GameObject* Build(engine::Scene& scene);
};
