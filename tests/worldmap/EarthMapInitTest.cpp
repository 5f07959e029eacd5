/*
 * Checks two animations shown around the map: the slow sideways drift behind the title and the
 * zoom hint with its two alternating halves. The drift is sampled at moments when it should stand
 * at its turning points, while the hint's start and finish methods are called directly, without
 * waiting for an animation to reach them.
 */
#include "worldmap/EarthMapInit.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/MapFixture.h"
#include "worldmap/CategoryView.h"
#include "worldmap/ZoomInAnimation.h"
#include "worldmap/ZoomOutAnimation.h"

using namespace engine;

namespace {

using EarthMapInitTest = testing_support::MapFixture;

TEST_F(EarthMapInitTest, TheTitleDriftShowsTheWholeWidthWithoutBaringAnEdge) {
  EarthMapInit& drift = *View().sEarthMapInit;
  // At this offset the picture's edge lies 360 units from the centre. For a scaled width of 2000
  // the limit is 1000 - 360 = 640, and going further would uncover the background.
  float limit = MapScale().x * MapRect().LocalRect().width * 0.5f - 360;
  Step(0.5);
  EXPECT_NEAR(MapRect().AnchoredPosition().x, 0, 1);
  EXPECT_TRUE(GetEngine().Tweens().IsTweening(drift.EarthMapAnimTweenId1()));
  // The first leg covers half the path in about 8 s, and the later ones run from limit to limit in
  // 16 s, so the speed stays about the same.
  Step(8);
  EXPECT_NEAR(MapRect().AnchoredPosition().x, limit, 1);
  Step(16);
  EXPECT_NEAR(MapRect().AnchoredPosition().x, -limit, 1);
  EXPECT_TRUE(GetEngine().Tweens().IsTweening(drift.EarthMapAnimTweenId2()));
  Step(16);
  EXPECT_NEAR(MapRect().AnchoredPosition().x, limit, 1) << "back and forth for as long as the title shows";
}

TEST_F(EarthMapInitTest, TheZoomHintMarksSwitchItsHalves) {
  auto* marks = View().sZoomObject->GetComponent<ZoomInAnimation>();
  marks->ZoomInAnimationStart();
  EXPECT_TRUE(marks->zoomin->ActiveSelf());
  EXPECT_FALSE(marks->zoomout->ActiveSelf());
  marks->ZoomInAnimationFinished();
  EXPECT_FALSE(marks->zoomin->ActiveSelf());
  EXPECT_TRUE(marks->zoomout->ActiveSelf());
  // The second half finishes by hiding itself, so after a full round both marks are off until one
  // of them is started again.
  auto* out = marks->zoomout->GetComponent<ZoomOutAnimation>();
  out->ZoomOutAnimationFinished();
  EXPECT_FALSE(marks->zoomout->ActiveSelf());
  out->ZoomOutAnimationStart();
  EXPECT_TRUE(marks->zoomout->ActiveSelf());
}

}  // namespace
