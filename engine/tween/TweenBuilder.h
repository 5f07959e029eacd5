// The fluent way to set up a tween before it runs:
//   int id = tweens.Screen().MoveAnchoredY(obj, -0.3f, 0.4f)
//                .Ease(Ease::Linear).PingPong(-1).OnComplete(fn).Start();
// Nothing runs until Start(), which the compiler reminds a caller to call.
#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class TweenEngine;

class [[nodiscard]] TweenBuilder {
 public:
  TweenBuilder(TweenEngine& engine, Tween tween) : engine_(engine), tween_(std::move(tween)) {}

  // Seconds to wait before starting (and reading the start value).
  [[nodiscard]] TweenBuilder& Delay(float seconds);
  [[nodiscard]] TweenBuilder& Ease(engine::Ease ease);
  // There and back this many times (each way takes the duration); -1 for
  // ever, until cancelled or the object goes.
  [[nodiscard]] TweenBuilder& PingPong(int cycles = -1);
  // Runs when the delay is over, just before the start value is read, so it
  // may still place the object.
  [[nodiscard]] TweenBuilder& OnStart(std::function<void()> fn);
  // Runs once the final value is set; not after Cancel or the object's end.
  [[nodiscard]] TweenBuilder& OnComplete(std::function<void()> fn);

  // Hands the tween to the engine: its id, or -1 when it was refused.
  int Start();

 private:
  TweenEngine& engine_;
  Tween tween_;
};

}  // namespace engine
