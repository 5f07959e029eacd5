// One tween as the engine keeps it: which property of which object it
// drives, between which values, and when. Its value is a pure function of
// the time since it started, so a fixed dt gives exact, repeatable timing.
#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Tracked.h"
#include "engine/core/Vector.h"
#include "engine/tween/Ease.h"

namespace engine {

class Anchored;

struct Tween {
  // Scalar kinds (AnchoredX, AnchoredY, RotateZ, a float value) keep their
  // value in x.
  enum class Kind { Position, LocalPosition, Anchored, AnchoredX, AnchoredY, Scale, RotateZ, Value, Call };

  int id = -1;
  Kind kind = Kind::Call;
  ObjectRef<GameObject> target;
  // The target's anchored box (its RectTransform) for the anchored kinds; a
  // component lives exactly as long as its object, so the target's liveness
  // covers it.
  Anchored* rect = nullptr;
  Vec3 from, to;
  // Value tweens are given their start; the others read it when they start.
  bool fromGiven = false;
  double created = 0;
  float delay = 0;
  float duration = 0;
  engine::Ease ease = engine::Ease::Linear;
  // Ping-pong cycles, each there and back; 0 plays once, negative is endless.
  int cycles = 0;
  std::function<void()> onStart;
  std::function<void()> onComplete;
  std::function<void(Vec3)> onUpdate;
  bool started = false;
  bool done = false;

  bool NeedsRect() const { return kind == Kind::Anchored || kind == Kind::AnchoredX || kind == Kind::AnchoredY; }
  // Seconds from the end of the delay to the end; infinite when endless.
  double Length() const;
  // The value this many seconds after the delay ended (before the end).
  Vec3 Sample(double elapsed) const;
  // Where it rests at the end: back at the start after ping-pong cycles.
  Vec3 Final() const { return cycles != 0 ? from : to; }
  // The driven property's current value, and writing it.
  Vec3 Read() const;
  void Write(Vec3 value) const;
};

}  // namespace engine
