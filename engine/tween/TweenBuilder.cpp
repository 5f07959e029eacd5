/*
 * Each setter changes the tween held in the builder and returns that same builder, so the calls
 * chain in any order and a repeated one replaces the earlier setting.
 */
#include "engine/tween/TweenBuilder.h"

#include "engine/tween/TweenEngine.h"

namespace engine {

TweenBuilder& TweenBuilder::Delay(float seconds) {
  // A negative or NaN delay fails the comparison and becomes 0.
  tween_.delay = seconds > 0 ? seconds : 0;
  return *this;
}

TweenBuilder& TweenBuilder::Ease(engine::Ease ease) {
  tween_.ease = ease;
  return *this;
}

TweenBuilder& TweenBuilder::PingPong(int cycles) {
  tween_.cycles = cycles;
  return *this;
}

TweenBuilder& TweenBuilder::OnStart(std::function<void()> fn) {
  tween_.onStart = std::move(fn);
  return *this;
}

TweenBuilder& TweenBuilder::OnComplete(std::function<void()> fn) {
  tween_.onComplete = std::move(fn);
  return *this;
}

// Moves the tween out, so a builder is good for one Start.
int TweenBuilder::Start() { return engine_.Add(std::move(tween_)); }

}  // namespace engine
