/*
 * Drives TouchScaleScript with injected touches and checks its status text, the turn it gives its
 * object and what it finds under a finger. SetUp wires a new script to the object that is to turn;
 * the globe comes from the fixture. After touches are injected a frame is run before the status is
 * read.
 */
#include "worldmap/globe/TouchScaleScript.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "tests/support/GlobeFixture.h"
#include "worldmap/globe/Region.h"

using namespace engine;

namespace {

class TouchScaleScriptTest : public testing_support::GlobeFixture {
 public:
  void SetUp() override {
    GlobeFixture::SetUp();
    turned = GetScene().CreateObject("Turned");
    script = GetScene().CreateObject("TouchScale")->AddComponent<TouchScaleScript>();
    script->sRotateObject = turned;
    Frames(1);
  }
  GameObject* turned = nullptr;
  TouchScaleScript* script = nullptr;
};

TEST_F(TouchScaleScriptTest, ADragOffTheMarkersAndTheGlobeTurnsTheObject) {
  EXPECT_EQ(script->TouchStatus, "Idle");
  Input& input = GetEngine().GetInput();
  input.InjectDown(0, {50, 100});
  Frames(1);
  EXPECT_EQ(script->TouchStatus, "Touch Began");
  input.InjectMove(0, {60, 80});
  Frames(1);
  EXPECT_EQ(script->TouchStatus, "Touch Moved");
  // The finger moved by (10, -20): the vertical part goes to x as it is, -20, and the horizontal
  // part to y with its sign turned, -10.
  EXPECT_EQ(turned->GetTransform().LocalEulerAngles(), Vec3(-20, -10, 0));
  input.InjectUp(0, {60, 80});
  Frames(1);
  EXPECT_EQ(script->TouchStatus, "Touch Ended");
  Frames(1);
  EXPECT_EQ(script->TouchStatus, "Idle");

  // Over the globe the drag is the globe's, not this object's.
  input.InjectDown(0, OnScreen({0, 0, 0}));
  Frames(1);
  input.InjectMove(0, OnScreen({0.5f, 0, 0}));
  Frames(1);
  EXPECT_EQ(script->Target(), earth);
  EXPECT_EQ(turned->GetTransform().LocalEulerAngles(), Vec3(-20, -10, 0));
  input.InjectUp(0, OnScreen({0.5f, 0, 0}));
  Frames(1);
}

TEST_F(TouchScaleScriptTest, UnderTheFingerTheNearestMarkerComesBeforeTheGlobe) {
  // Both markers share x and y, so only depth decides: z -13 lies nearer than -11.5, and France
  // wins although it was added last.
  Region* back = AddRegion("Germany", {1, 1, -11.5f});
  Region* front = AddRegion("France", {1, 1, -13});
  EXPECT_EQ(script->ObjectUnder(OnScreen({1, 1, 0})), &front->GetGameObject());
  (void)back;
  EXPECT_EQ(script->ObjectUnder(OnScreen({-1, 0, 0})), earth);
  EXPECT_EQ(script->ObjectUnder(OnScreen({3.4f, 6, 0})), nullptr);
}

TEST_F(TouchScaleScriptTest, TwoFingersReportWhetherTheySpreadOrPinch) {
  Input& input = GetEngine().GetInput();
  input.InjectDown(1, {100, 100});
  input.InjectDown(2, {200, 100});
  Frames(1);
  // The distance compared against starts at 0, so a first reading of 100 counts as spreading.
  EXPECT_EQ(script->TouchStatus, "Magnifying") << "from no distance at all";
  input.InjectMove(2, {150, 100});
  Frames(1);
  EXPECT_EQ(script->TouchStatus, "Reducing");
  // The field follows the latest distance, 150 - 100, not the one the touch began with.
  EXPECT_FLOAT_EQ(script->initTouchDist, 50);
  Frames(1);
  EXPECT_EQ(script->TouchStatus, "Reducing") << "unchanged when the fingers rest";
}

}  // namespace
