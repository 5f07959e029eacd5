/*
 * Checks how mouse events become touches: the left button is one finger, while the wheel and a
 * right-button drag move two fingers in a pinch. A test sends events to the pointer and calls
 * Frame, which updates the pointer before the input begins its frame, then reads phases and
 * positions back from the input.
 */
#include <gtest/gtest.h>

#include "engine/device/DesktopPointer.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

// Drives the pointer the way SdlPlatform does: events, then Update, then
// the frame applies the input.
class DesktopPointerTest : public ::testing::Test {
 public:
  void Frame() {
    pointer.Update(input);
    input.BeginFrame();
  }
  const Touch* A() const { return input.FindTouch(DesktopPointer::kPinchFingerA); }
  const Touch* B() const { return input.FindTouch(DesktopPointer::kPinchFingerB); }
  // Positive while B is to the right of A; crossed fingers would make it negative.
  float Spread() const { return B()->position.x - A()->position.x; }

  Input input;
  DesktopPointer pointer;
};

}  // namespace

TEST_F(DesktopPointerTest, LeftButtonIsFingerZero) {
  pointer.Motion(input, {5, 5});  // no button: no finger
  pointer.LeftDown(input, {10, 20});
  Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, DesktopPointer::kMouseFinger);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  pointer.Motion(input, {30, 20});
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(20, 0));
  pointer.LeftUp(input, {30, 20});
  pointer.LeftUp(input, {30, 20});  // a second release is no second finger
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(DesktopPointerTest, WheelPinchesAboutThePointerAcrossFrames) {
  pointer.Wheel({200, 300}, 1);
  Frame();
  ASSERT_TRUE(A() && B());
  EXPECT_EQ(A()->phase, TouchPhase::Began);
  EXPECT_EQ((A()->position + B()->position) / 2, Vec2(200, 300)) << "symmetric about the pointer";
  float start = Spread();
  Frame();
  EXPECT_EQ(A()->phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(Spread() - start, DesktopPointer::kWheelStep) << "a notch away from the user spreads the fingers";
  pointer.Wheel({250, 300}, -2);  // the gesture goes on about its first centre
  Frame();
  // One notch up and two down leave a net of one down, so the spread is one step below its start.
  EXPECT_FLOAT_EQ(Spread() - start, -DesktopPointer::kWheelStep);
  EXPECT_EQ((A()->position + B()->position) / 2, Vec2(200, 300));
  // After the frame that took the last notch, kWheelHoldFrames - 1 quiet frames leave the fingers
  // down, and one more lifts them.
  for (int i = 0; i < DesktopPointer::kWheelHoldFrames - 1; ++i) Frame();
  EXPECT_TRUE(pointer.Pinching());
  Frame();
  EXPECT_EQ(A()->phase, TouchPhase::Ended);
  EXPECT_FALSE(pointer.Pinching());
}

TEST_F(DesktopPointerTest, RightDragWidensGoingUpAndNeverCrossesTheFingers) {
  pointer.RightDown({100, 500});
  Frame();
  float start = Spread();
  pointer.Motion(input, {100, 400});
  Frame();
  EXPECT_FLOAT_EQ(Spread() - start, 100);
  pointer.Motion(input, {100, 5000});
  Frame();
  // The drag goes 4500 pixels below its start, far more than the spread could shrink. Each finger
  // stops kPinchMinSpread from the centre, hence twice that between them.
  EXPECT_FLOAT_EQ(Spread(), 2 * DesktopPointer::kPinchMinSpread);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_NE(A()->phase, TouchPhase::Ended) << "held while the button is down";
  pointer.RightUp();
  Frame();
  EXPECT_EQ(A()->phase, TouchPhase::Ended);
}
