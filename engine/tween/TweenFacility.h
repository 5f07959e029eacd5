// One set of tween defaults (duration and easing) over the shared engine:
// the board's and the screens' differ, their ids do not. Every kind is bound
// to the object it drives and ends, without callbacks, when that object goes.
// Each takes the value to reach and, optionally, seconds (else the default).
#pragma once

#include <functional>
#include <optional>

#include "engine/tween/TweenBuilder.h"

namespace engine {

class TweenEngine;

class TweenFacility {
 public:
  TweenFacility(TweenEngine& engine, float duration, engine::Ease ease)
      : engine_(engine), duration_(duration), ease_(ease) {}

  // World position.
  TweenBuilder Move(GameObject* object, Vec3 to, std::optional<float> seconds = {});
  TweenBuilder MoveLocal(GameObject* object, Vec3 to, std::optional<float> seconds = {});
  // A UI object's anchored position, whole or one axis; the object needs a RectTransform.
  TweenBuilder MoveAnchored(GameObject* object, Vec2 to, std::optional<float> seconds = {});
  TweenBuilder MoveAnchoredX(GameObject* object, float x, std::optional<float> seconds = {});
  TweenBuilder MoveAnchoredY(GameObject* object, float y, std::optional<float> seconds = {});
  // Local scale.
  TweenBuilder Scale(GameObject* object, Vec3 to, std::optional<float> seconds = {});
  // Local rotation about z, in degrees.
  TweenBuilder RotateZ(GameObject* object, float degrees, std::optional<float> seconds = {});
  // A number or a vector from one value to another, handed to onUpdate each frame.
  TweenBuilder Value(GameObject* object, float from, float to, std::function<void(float)> onUpdate,
                     std::optional<float> seconds = {});
  TweenBuilder Value(GameObject* object, Vec3 from, Vec3 to, std::function<void(Vec3)> onUpdate,
                     std::optional<float> seconds = {});
  // Calls fn after the delay unless the object is gone by then; its id.
  int DelayedCall(GameObject* object, float seconds, std::function<void()> fn);

 private:
  Tween Make(Tween::Kind kind, GameObject* object, Vec3 to, std::optional<float> seconds) const;
  TweenBuilder Build(Tween::Kind kind, GameObject* object, Vec3 to, std::optional<float> seconds);

  TweenEngine& engine_;
  float duration_;
  engine::Ease ease_;
};

}  // namespace engine
