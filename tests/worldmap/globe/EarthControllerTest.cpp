/*
 * Checks how a finger turns the globe and how a label on it stays readable. The controller decides
 * at the press whether a drag belongs to the globe, then turns it by the movement of each frame.
 * The label corrects its own rotation every frame, whatever its parent does.
 */
#include "worldmap/globe/EarthController.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "tests/support/GlobeFixture.h"
#include "worldmap/globe/RegionTextBillboard.h"

using namespace engine;

namespace {

using EarthControllerTest = testing_support::GlobeFixture;

TEST_F(EarthControllerTest, ADragOnTheGlobeTurnsItByTheFrameTimeAndTheMovement) {
  auto* controller = earth->AddComponent<EarthController>();
  Input& input = GetEngine().GetInput();
  Vec2 from = OnScreen({0, 0, 0});
  input.InjectDown(0, from);
  Frames(1);
  EXPECT_TRUE(controller->Dragging());
  input.InjectMove(0, from + Vec2{6, -3});
  Frames(1);
  Vec3 angles = earth->GetTransform().LocalEulerAngles();
  // The vertical movement turns x and the horizontal one turns y, both with the sign reversed. At
  // 60 frames a second, (6, -3) gives 5.5 and -11 degrees.
  EXPECT_NEAR(angles.x, kDt * 110 * 3, 1e-3f) << "up turns about the horizontal axis";
  EXPECT_NEAR(angles.y, -kDt * 110 * 6, 1e-3f);
  // The finger is released back at its starting point, and the last check of this test shows that
  // this jump did not turn the globe.
  input.InjectUp(0, from);
  Frames(1);
  EXPECT_FALSE(controller->Dragging());

  // A drag that starts off the globe turns nothing.
  input.InjectDown(0, OnScreen({3.5f, 6, 0}));
  Frames(1);
  input.InjectMove(0, OnScreen({0, 0, 0}));
  Frames(1);
  EXPECT_EQ(earth->GetTransform().LocalEulerAngles(), angles);
}

TEST_F(EarthControllerTest, ALabelFacesTheCameraAndCanSitJustBeforeIt) {
  GameObject* label = GetScene().CreateObject("Label", earth);
  label->GetTransform().LocalEulerAngles({30, 40, 50});
  auto* billboard = label->AddComponent<RegionTextBillboard>();
  // Parent and label are both turned, so the label must cancel the sum of the two rotations and
  // not just its own.
  earth->GetTransform().LocalRotation(15);
  Frames(1);
  EXPECT_NEAR(label->GetTransform().Rotation(), 0, 1e-4f);
  EXPECT_EQ(label->GetTransform().LocalEulerAngles().x, 0);
  billboard->PositionInFrontCamera = true;
  Frames(1);
  EXPECT_NEAR(label->GetTransform().Position().z, RegionTextBillboard::kNearClip + billboard->Offset, 1e-5f);
}

}  // namespace
