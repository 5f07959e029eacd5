// Position, rotation and scale of a scene object relative to its parent.
// The game is flat: rotation composes about the z axis only, and z is a depth
// that parents offset and scale but never rotate.
#pragma once

#include "engine/core/Vector.h"

namespace engine {

class GameObject;

// World mapping of a transform: a 2D affine part plus the depth axis.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1;  // columns (a, b) and (c, d)
  float tx = 0, ty = 0;
  float zScale = 1, tz = 0;

  Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, zScale * p.z + tz}; }
  Vec3 ApplyVector(Vec3 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y, zScale * v.z}; }
  Vec3 Invert(Vec3 p) const;
  Affine operator*(const Affine& local) const;
  static Affine FromTRS(Vec3 position, float rotationZ, Vec3 scale);
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vec3 LocalPosition() const { return localPosition_; }
  void LocalPosition(Vec3 p) { localPosition_ = p; }
  Vec3 Position() const;
  void Position(Vec3 world);

  // Degrees about z, counter-clockwise as seen on screen.
  float LocalRotation() const { return localEuler_.z; }
  void LocalRotation(float degrees) { localEuler_.z = degrees; }
  Vec3 LocalEulerAngles() const { return localEuler_; }
  void LocalEulerAngles(Vec3 degrees) { localEuler_ = degrees; }
  float Rotation() const;
  void Rotation(float worldDegrees);

  Vec3 LocalScale() const { return localScale_; }
  void LocalScale(Vec3 s) { localScale_ = s; }
  // The product of the scales up the hierarchy (rotation ignored).
  Vec3 LossyScale() const;

  Affine LocalMatrix() const { return Affine::FromTRS(localPosition_, localEuler_.z, localScale_); }
  Affine WorldMatrix() const;
  Vec3 TransformPoint(Vec3 local) const { return WorldMatrix().Apply(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return WorldMatrix().Invert(world); }

  GameObject& Owner() const { return owner_; }

 private:
  GameObject& owner_;
  Vec3 localPosition_;
  Vec3 localEuler_;
  Vec3 localScale_ = Vec3::One();
};

}  // namespace engine
