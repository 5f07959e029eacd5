// The desktop's stand-in for fingers. The game reads touches only, so the
// left mouse button is one finger, and the wheel or a right-button drag is a
// pinch: two fingers, symmetric about the pointer, that move apart (zoom in)
// or together (zoom out) over the next frames. The scripted driver's `pinch`
// uses the same gesture. Its fingers are the game's, not the UI's: a wheel
// turn over a pop-up presses none of its buttons.
#pragma once

#include "engine/core/Vector.h"

namespace engine {

class Input;

class DesktopPointer {
 public:
  static constexpr int kMouseFinger = 0;
  static constexpr int kPinchFingerA = 1;
  static constexpr int kPinchFingerB = 2;
  // Half the distance between the two fingers when a pinch begins, and the
  // least it may shrink to (pixels).
  static constexpr float kPinchStartSpread = 100;
  static constexpr float kPinchMinSpread = 5;
  // Change of the finger distance per wheel notch (pixels); the fingers lift
  // this many frames after the last notch.
  static constexpr float kWheelStep = 40;
  static constexpr int kWheelHoldFrames = 8;

  void LeftDown(Input& input, Vec2 position);
  void LeftUp(Input& input, Vec2 position);
  // The pointer moved: drags the left-button finger, or widens a right-button
  // pinch as the pointer goes up (and narrows it as it goes down).
  void Motion(Input& input, Vec2 position);
  void RightDown(Vec2 position);
  void RightUp();
  // Wheel notches at the pointer; positive (away from the user) zooms in.
  void Wheel(Vec2 position, float notches);

  // A pinch about center whose finger distance changes by delta pixels,
  // lifted holdFrames frames after its last change.
  void Pinch(Vec2 center, float delta, int holdFrames);
  // Once per frame, before the frame reads its input: puts the fingers of a
  // pinch down, moves them, or lifts them.
  void Update(Input& input);
  bool Pinching() const { return pinching_; }

 private:
  void BeginPinch(Vec2 center);
  void InjectPinch(Input& input, int kind);

  bool leftHeld_ = false;
  bool pinching_ = false;
  bool fingersDown_ = false;
  bool dragging_ = false;
  Vec2 center_;
  Vec2 dragAnchor_;
  float spread_ = kPinchStartSpread;
  float targetSpread_ = kPinchStartSpread;
  int holdFrames_ = 1;
  int idleFrames_ = 0;
};

}  // namespace engine
