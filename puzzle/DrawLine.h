// Draws a white line between two objects, following both as they move.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/LineRenderer.h"

namespace engine {
class GameObject;
}

class DrawLine : public engine::Component {
 public:
  engine::GameObject* sRegion1 = nullptr;
  engine::GameObject* sRegion2 = nullptr;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::LineRenderer* _line = nullptr;
};
