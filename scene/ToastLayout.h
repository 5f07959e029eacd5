// The toast's place on screen: a dark plate with one short message, low in
// the middle, above every screen and the veil that waits for an ad.
#pragma once

namespace engine {
class Scene;
}  // namespace engine

class Toast;

class ToastLayout {
 public:
  // Builds it as a root of the scene with a canvas of its own; its plate hidden.
  static Toast* Build(engine::Scene& scene);
};
