// Placeholder until the tween engine lands: the engine only needs Step().
#pragma once

namespace engine {

class TweenEngine {
 public:
  void Step(double /*now*/) {}
};

}  // namespace engine
