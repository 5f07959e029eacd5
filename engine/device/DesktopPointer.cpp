/*
 * Turns mouse actions into touches for Input. The left button is injected at once as one finger,
 * while a right drag or the wheel only sets the state of a pinch, which Update plays out one step
 * a frame. Both pinch sources steer the same targetSpread_, and the fingers lift once no drag
 * holds them and the spread has rested long enough.
 */
#include "engine/device/DesktopPointer.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace engine {

namespace {
enum { kDown, kMove, kUp };
}

void DesktopPointer::LeftDown(Input& input, Vec2 position) {
  leftHeld_ = true;
  input.InjectDown(kMouseFinger, position);
}

void DesktopPointer::LeftUp(Input& input, Vec2 position) {
  // Without a press seen by LeftDown there is no finger to lift.
  if (!leftHeld_) return;
  leftHeld_ = false;
  input.InjectUp(kMouseFinger, position);
}

void DesktopPointer::Motion(Input& input, Vec2 position) {
  if (leftHeld_) input.InjectMove(kMouseFinger, position);
  // Measured from the anchor, so repeated motions do not add up. Moving up 60 pixels gives 100 +
  // 30 = 130, which widens the finger distance by 60.
  if (dragging_) targetSpread_ = std::max(kPinchMinSpread, kPinchStartSpread + (dragAnchor_.y - position.y) / 2);
}

void DesktopPointer::RightDown(Vec2 position) {
  // While a wheel pinch still has its fingers down, a right press is dropped rather than
  // restarting the gesture.
  if (pinching_) return;
  BeginPinch(position);
  dragging_ = true;
  dragAnchor_ = position;
  holdFrames_ = 1;
}

void DesktopPointer::RightUp() { dragging_ = false; }

void DesktopPointer::Wheel(Vec2 position, float notches) { Pinch(position, notches * kWheelStep, kWheelHoldFrames); }

void DesktopPointer::Pinch(Vec2 center, float delta, int holdFrames) {
  // A gesture under way keeps its centre: fingers cannot jump.
  if (!pinching_) BeginPinch(center);
  // The spread is half the finger distance, so a notch of 40 takes it from 100 to 120.
  targetSpread_ = std::max(kPinchMinSpread, targetSpread_ + delta / 2);
  holdFrames_ = std::max(1, holdFrames);
  idleFrames_ = 0;
}

void DesktopPointer::BeginPinch(Vec2 center) {
  pinching_ = true;
  fingersDown_ = false;
  center_ = center;
  spread_ = targetSpread_ = kPinchStartSpread;
  idleFrames_ = 0;
}

void DesktopPointer::InjectPinch(Input& input, int kind) {
  const Vec2 offset{spread_, 0};
  const Vec2 a = center_ - offset, b = center_ + offset;
  switch (kind) {
    case kDown:
      input.InjectGestureDown(kPinchFingerA, a);
      input.InjectGestureDown(kPinchFingerB, b);
      break;
    case kMove:
      input.InjectMove(kPinchFingerA, a);
      input.InjectMove(kPinchFingerB, b);
      break;
    default:
      input.InjectUp(kPinchFingerA, a);
      input.InjectUp(kPinchFingerB, b);
      break;
  }
}

void DesktopPointer::Update(Input& input) {
  if (!pinching_) return;
  // Down, move and up each take a frame of their own, so the game sees the
  // two fingers begin, then move, then end.
  if (!fingersDown_) {
    fingersDown_ = true;
    InjectPinch(input, kDown);
    return;
  }
  if (targetSpread_ != spread_) {
    spread_ = targetSpread_;
    idleFrames_ = 0;
    InjectPinch(input, kMove);
    return;
  }
  // The count stands still during a drag, because the second test is then skipped. With
  // holdFrames_ at 8, the eighth quiet update lifts the fingers.
  if (dragging_ || ++idleFrames_ < holdFrames_) return;
  InjectPinch(input, kUp);
  pinching_ = false;
}

}  // namespace engine
