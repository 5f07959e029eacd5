/*
 * Turns each request into a Tween filled with this facility's defaults. The property moves go
 * through Build, and Make fills in what all kinds share. They return a builder, and the engine
 * learns of the tween only at its Start; DelayedCall has no builder and adds its tween at once. A
 * missing object or box is not reported here but by TweenEngine::Add, which logs it and answers
 * -1.
 */
#include "engine/tween/TweenFacility.h"

#include "engine/core/Anchored.h"
#include "engine/tween/TweenEngine.h"

namespace engine {

Tween TweenFacility::Make(Tween::Kind kind, GameObject* object, Vec3 to, std::optional<float> seconds) const {
  Tween tween;
  tween.kind = kind;
  tween.target = object;
  tween.to = to;
  // Only a missing value takes the default; a given 0 stays 0 and makes the move instant.
  float duration = seconds.value_or(duration_);
  tween.duration = duration > 0 ? duration : 0;  // also turns a NaN into an instant move
  tween.ease = ease_;
  // Looked up once here and kept; it stays null when the object has no such component, and Add
  // then refuses the tween.
  if (object && tween.NeedsRect()) tween.rect = object->GetComponent<Anchored>();
  return tween;
}

TweenBuilder TweenFacility::Build(Tween::Kind kind, GameObject* object, Vec3 to, std::optional<float> seconds) {
  return TweenBuilder(engine_, Make(kind, object, to, seconds));
}

TweenBuilder TweenFacility::Move(GameObject* object, Vec3 to, std::optional<float> seconds) {
  return Build(Tween::Kind::Position, object, to, seconds);
}

TweenBuilder TweenFacility::MoveLocal(GameObject* object, Vec3 to, std::optional<float> seconds) {
  return Build(Tween::Kind::LocalPosition, object, to, seconds);
}

TweenBuilder TweenFacility::MoveAnchored(GameObject* object, Vec2 to, std::optional<float> seconds) {
  return Build(Tween::Kind::Anchored, object, Vec3(to), seconds);
}

TweenBuilder TweenFacility::MoveAnchoredX(GameObject* object, float x, std::optional<float> seconds) {
  // The single number travels in x for every one-number kind, y included, as Tween::Read and Write
  // expect.
  return Build(Tween::Kind::AnchoredX, object, {x, 0}, seconds);
}

TweenBuilder TweenFacility::MoveAnchoredY(GameObject* object, float y, std::optional<float> seconds) {
  return Build(Tween::Kind::AnchoredY, object, {y, 0}, seconds);
}

TweenBuilder TweenFacility::Scale(GameObject* object, Vec3 to, std::optional<float> seconds) {
  return Build(Tween::Kind::Scale, object, to, seconds);
}

TweenBuilder TweenFacility::RotateZ(GameObject* object, float degrees, std::optional<float> seconds) {
  return Build(Tween::Kind::RotateZ, object, {degrees, 0}, seconds);
}

TweenBuilder TweenFacility::Value(GameObject* object, float from, float to, std::function<void(float)> onUpdate,
                                  std::optional<float> seconds) {
  std::function<void(Vec3)> scalar;
  // An empty onUpdate must leave scalar empty too: Write tests for that, whereas a wrapper around
  // an empty function would pass the test and throw when called.
  if (onUpdate) scalar = [fn = std::move(onUpdate)](Vec3 v) { fn(v.x); };
  return Value(object, Vec3(from, 0), Vec3(to, 0), std::move(scalar), seconds);
}

TweenBuilder TweenFacility::Value(GameObject* object, Vec3 from, Vec3 to, std::function<void(Vec3)> onUpdate,
                                  std::optional<float> seconds) {
  Tween tween = Make(Tween::Kind::Value, object, to, seconds);
  tween.from = from;
  // Tells the engine to keep this start value instead of reading one when the delay is over.
  tween.fromGiven = true;
  tween.onUpdate = std::move(onUpdate);
  return TweenBuilder(engine_, std::move(tween));
}

// The wait is the tween's duration, not its delay: a Call tween writes nothing while it runs, and
// fn is its onComplete. Zero or negative seconds run fn in the engine's next Step, not inside this
// call.
int TweenFacility::DelayedCall(GameObject* object, float seconds, std::function<void()> fn) {
  Tween tween = Make(Tween::Kind::Call, object, {}, seconds);
  tween.fromGiven = true;
  tween.onComplete = std::move(fn);
  return engine_.Add(std::move(tween));
}

}  // namespace engine
