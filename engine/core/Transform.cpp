/*
 * Turns local position, z rotation and scale into world values by walking up the parents.
 * WorldMatrix multiplies the local matrices, and Position converts through the parent's matrix,
 * while Rotation and LossyScale only add angles or multiply factors along the chain. Nothing is
 * cached, so each query reads the hierarchy as it is at that moment.
 */
#include "engine/core/Transform.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"

namespace engine {

Affine Affine::FromTRS(Vec3 position, float rotationZ, Vec3 scale) {
  float radians = rotationZ * std::numbers::pi_v<float> / 180.0f;
  float cs = std::cos(radians), sn = std::sin(radians);
  Affine m;
  // The columns are where the x and y axes land: 90 degrees with scale (2, 3) gives about a = 0, b
  // = 2, c = -3, d = 0, so (1, 0) goes to (0, 2).
  m.a = cs * scale.x;
  m.b = sn * scale.x;
  m.c = -sn * scale.y;
  m.d = cs * scale.y;
  m.tx = position.x;
  m.ty = position.y;
  m.zScale = scale.z;
  m.tz = position.z;
  return m;
}

// The right operand acts first: (m * l).Apply(p) equals m.Apply(l.Apply(p)) up to rounding, so a
// parent must stand on the left.
Affine Affine::operator*(const Affine& l) const {
  Affine m;
  m.a = a * l.a + c * l.b;
  m.b = b * l.a + d * l.b;
  m.c = a * l.c + c * l.d;
  m.d = b * l.c + d * l.d;
  m.tx = a * l.tx + c * l.ty + tx;
  m.ty = b * l.tx + d * l.ty + ty;
  m.zScale = zScale * l.zScale;
  m.tz = zScale * l.tz + tz;
  return m;
}

Vec3 Affine::Invert(Vec3 p) const {
  float det = a * d - b * c;
  float x = p.x - tx, y = p.y - ty;
  Vec3 out;
  // A zero scale collapses the plane; answer the origin rather than infinities.
  if (det != 0) {
    out.x = (d * x - c * y) / det;
    out.y = (-b * x + a * y) / det;
  }
  // Depth is undone apart from the plane, so z still comes back when only x or y has a zero scale.
  out.z = zScale != 0 ? (p.z - tz) / zScale : 0;
  return out;
}

Affine Transform::WorldMatrix() const {
  Affine local = LocalMatrix();
  if (GameObject* parent = owner_.Parent()) return parent->GetTransform().WorldMatrix() * local;
  return local;
}

Vec3 Transform::Position() const {
  // localPosition_ is measured in the parent's space, so the parent's matrix applies, not this
  // transform's own.
  if (GameObject* parent = owner_.Parent()) return parent->GetTransform().TransformPoint(localPosition_);
  return localPosition_;
}

void Transform::Position(Vec3 world) {
  if (GameObject* parent = owner_.Parent()) {
    localPosition_ = parent->GetTransform().InverseTransformPoint(world);
  } else {
    localPosition_ = world;
  }
}

float Transform::Rotation() const {
  float r = localEuler_.z;
  for (GameObject* p = owner_.Parent(); p; p = p->Parent()) r += p->GetTransform().localEuler_.z;
  return r;
}

void Transform::Rotation(float worldDegrees) {
  float parentRotation = owner_.Parent() ? owner_.Parent()->GetTransform().Rotation() : 0.0f;
  // Under a parent at 30 degrees, a world angle of 90 stores 60. The result is not wrapped to one
  // turn.
  localEuler_.z = worldDegrees - parentRotation;
}

Vec3 Transform::LossyScale() const {
  Vec3 s = localScale_;
  for (GameObject* p = owner_.Parent(); p; p = p->Parent()) s = Vec3::Scale(s, p->GetTransform().localScale_);
  return s;
}

}  // namespace engine
