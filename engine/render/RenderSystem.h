// Placeholder until the renderer lands: the engine only needs Draw().
#pragma once

#include "engine/core/Vector.h"

namespace engine {

class Scene;
class Camera;
class RenderBackend;

class RenderSystem {
 public:
  RenderSystem(Scene& scene, Camera& camera) : scene_(scene), camera_(camera) {}
  void Draw(RenderBackend& /*backend*/) {}

 private:
  Scene& scene_;
  Camera& camera_;
};

}  // namespace engine
