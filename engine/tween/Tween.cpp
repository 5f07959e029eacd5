/*
 * Works out a tween's length and its value at a given time, and carries values to and from the
 * property it drives. TweenEngine::Advance calls Read once at the start unless the start value was
 * given, writes Sample's value while time is left, and writes Final at the end. Read and Write do
 * nothing to an object that is gone.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

#include "engine/core/Anchored.h"

namespace engine {

double Tween::Length() const {
  if (cycles < 0) return std::numeric_limits<double>::infinity();
  // A duration of 0.5 s with 3 cycles lasts 3 s, since each cycle is two legs.
  return static_cast<double>(duration) * (cycles > 0 ? 2.0 * cycles : 1.0);
}

Vec3 Tween::Sample(double elapsed) const {
  // An endless ping-pong of no length has nowhere to go and rests at its start.
  if (duration <= 0) return from;
  double legs = elapsed / duration;
  double leg = std::floor(legs);
  // Whole legs are taken off in double, so a long-running ping-pong keeps its precision. With a
  // duration of 0.5 s, 0.625 s is leg 1 at 0.25, which the next step turns into 0.75.
  auto t = static_cast<float>(legs - leg);
  // Odd legs of a ping-pong run the same curve backwards.
  if (cycles != 0 && static_cast<long long>(leg) % 2 == 1) t = 1 - t;
  return Vec3::Lerp(from, to, Eased(ease, t));
}

Vec3 Tween::Read() const {
  GameObject* object = target.Get();
  if (!object) return {};
  Transform& transform = object->GetTransform();
  switch (kind) {
    case Kind::Position: return transform.Position();
    case Kind::LocalPosition: return transform.LocalPosition();
    // The anchored kinds use rect unchecked: TweenEngine::Add refuses them when it is null.
    case Kind::Anchored: return Vec3(rect->AnchoredPosition());
    case Kind::AnchoredX: return {rect->AnchoredPosition().x, 0};
    case Kind::AnchoredY: return {rect->AnchoredPosition().y, 0};
    case Kind::Scale: return transform.LocalScale();
    case Kind::RotateZ: return {transform.LocalRotation(), 0};
    case Kind::Value:
    case Kind::Call: return from;
  }
  return {};
}

void Tween::Write(Vec3 value) const {
  GameObject* object = target.Get();
  if (!object) return;
  Transform& transform = object->GetTransform();
  switch (kind) {
    case Kind::Position: transform.Position(value); break;
    case Kind::LocalPosition: transform.LocalPosition(value); break;
    case Kind::Anchored: rect->AnchoredPosition(value.XY()); break;
    // The other axis is read afresh at each write, so an x and a y tween can run on one box
    // together.
    case Kind::AnchoredX: rect->AnchoredPosition({value.x, rect->AnchoredPosition().y}); break;
    case Kind::AnchoredY: rect->AnchoredPosition({rect->AnchoredPosition().x, value.x}); break;
    case Kind::Scale: transform.LocalScale(value); break;
    case Kind::RotateZ: transform.LocalRotation(value.x); break;
    case Kind::Value:
      // This callback may cancel the tween or destroy its object, so Advance checks both again
      // after the final write.
      if (onUpdate) onUpdate(value);
      break;
    case Kind::Call: break;
  }
}

}  // namespace engine
