// Placeholder until the animator lands: the engine only needs Advance().
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
 public:
  void Advance(float /*dt*/) {}
};

}  // namespace engine
