// Placeholder until the camera lands.
#pragma once

#include "engine/core/Vector.h"

namespace engine {

class Camera {
 public:
  void SetScreenSize(Vec2 size) { screen_ = size; }
  Vec2 ScreenSize() const { return screen_; }

 private:
  Vec2 screen_{720, 1280};
};

}  // namespace engine
