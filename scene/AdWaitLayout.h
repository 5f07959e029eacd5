// The veil that covers every screen while a requested ad is on its way: a
// dimmed screen that takes the taps, and a line saying the video is coming,
// so that a few seconds of waiting do not look like a tap that was lost.
// GlobalAdManager shows it exactly while a full-screen request is under way.
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class AdWaitLayout {
 public:
  // Builds it hidden, as a root of the scene with a canvas of its own.
  static engine::GameObject* Build(engine::Scene& scene);
};
