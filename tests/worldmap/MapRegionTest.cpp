/*
 * Exercises a region marker on the map: its picture for each state, the wiggle that invites a
 * first travel, the hop of the current journey, and the sequences that open a stage list. Wiggle
 * and hop both report ANIMATING and act on the same picture, so the tests first bring the marker
 * into a state where just the wanted one runs. Positions and rotations are sampled at the turning
 * points of the tweens. The last two tests cover region names as text and as pictures.
 */
#include "worldmap/MapRegion.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "records/RegionClearStageData.h"
#include "tests/support/MapFixture.h"
#include "text/LangManager.h"
#include "worldmap/CategoryView.h"
#include "worldmap/EarthMapControl.h"
#include "worldmap/RegionNameProc.h"

using namespace engine;

namespace {

class MapRegionTest : public testing_support::MapFixture {
 public:
  GameObject& Picture(MapRegion& region) { return region._stageImageRectTransform->GetGameObject(); }
  float Rotation(MapRegion& region) { return Picture(region).GetTransform().LocalRotation(); }
  float PictureY(MapRegion& region) { return region._stageImageRectTransform->AnchoredPosition().y; }
};

TEST_F(MapRegionTest, EachStateShowsItsPicture) {
  MapRegion& region = Marker("India");
  for (int state = MapRegion::NOTTRAVEL; state <= MapRegion::TRAVELCOMPLETE; ++state) {
    region.CurrentState(static_cast<MapRegion::TravelState>(state));
    // The state's number is the index into sStateImages, so that list must hold a picture for each
    // state in the order of the enum.
    EXPECT_EQ(region.sStateImage->GetComponent<Image>()->Sprite(), region.sStateImages[static_cast<size_t>(state)]);
  }
}

TEST_F(MapRegionTest, AWiggleTurnsThePictureBothWaysForThreeAndAHalfSeconds) {
  MapRegion& region = Marker("India");
  // Not a first travel, so no loop wiggles it meanwhile.
  region.CurrentState(MapRegion::TRAVELOK);
  // A wiggle begun before the state changed may still be running. It lasts about 3.6 s, so after 4
  // s the picture is at rest.
  Step(4);
  region.RegionFirstTravelShakeAnimation();
  EXPECT_EQ(region.RegionState(), MapRegion::ANIMATING);
  Step(0.2);
  // The swing reaches 30 degrees after 0.2 s and needs 0.4 s more for the 60 degrees to the other
  // side.
  EXPECT_NEAR(Rotation(region), 30, 0.6f);
  Step(0.4);
  EXPECT_NEAR(Rotation(region), -30, 0.6f);
  // This makes 3.55 s since the start and the next step 3.65 s, which encloses the end of the
  // wiggle between two checks.
  Step(2.95);
  EXPECT_EQ(region.RegionState(), MapRegion::ANIMATING);
  Step(0.1);
  EXPECT_EQ(region.RegionState(), MapRegion::STOP);
  EXPECT_EQ(Rotation(region), 0);
}

TEST_F(MapRegionTest, TheFirstTravelLoopWigglesNowAndThenButNeverTwiceAtOnce) {
  MapRegion& region = Marker("India");
  ASSERT_EQ(region.CurrentState(), MapRegion::FIRSTTRAVEL);
  ASSERT_TRUE(region.IdleLoopRunning());
  int wiggles = 0;
  bool wasAnimating = false;
  for (int i = 0; i < 60 * 60; ++i) {
    Frames(1);
    bool animating = region.RegionState() == MapRegion::ANIMATING;
    // Counts only the frame in which a wiggle begins. Otherwise one wiggle would add a count for
    // every frame it lasts.
    wiggles += animating && !wasAnimating;
    wasAnimating = animating;
  }
  // One in four checks every 2 s, each wiggle 3.6 s long: about eight a minute.
  EXPECT_GE(wiggles, 3);
  // The draws are random, so the bounds are wide. Even wiggles played back to back would fit only
  // 16 times into a minute.
  EXPECT_LE(wiggles, 15);

  // A marker already wiggling starts no loop; the state must also allow one.
  region.RegionFirstTravelShakeAnimation();
  region.RegionFirstTravelStartLoop();
  EXPECT_FALSE(region.IdleLoopRunning());
  // Lets the wiggle end, so that the refusal below can come only from the state.
  Step(4);
  region.CurrentState(MapRegion::TRAVELOK);
  region.RegionFirstTravelStartLoop();
  EXPECT_FALSE(region.IdleLoopRunning());
}

TEST_F(MapRegionTest, TheJourneyHopsAndShowingTheMapAgainStartsExactlyOneHop) {
  MapRegion& region = Marker("India");
  Control().SetRegionStateAsTraveling("India", MapRegion::FIRSTTRAVEL);
  // The map is already showing, so it is hidden first to make the next call a real change that
  // starts the hop.
  View().SetShowOrHide(false);
  View().SetShowOrHide(true);
  int hop = region.TravelingTweenId();
  // An id of -1 means that no hop is running.
  ASSERT_NE(hop, -1);
  EXPECT_EQ(region.RegionState(), MapRegion::ANIMATING);
  Step(0.4);
  EXPECT_NEAR(PictureY(region), MapRegion::kHopY, 0.6f);
  Step(0.4);
  EXPECT_NEAR(PictureY(region), MapRegion::kRestY, 0.6f);

  View().SetShowOrHide(false);
  EXPECT_EQ(region.TravelingTweenId(), -1) << "hidden, it stops";
  EXPECT_FALSE(GetEngine().Tweens().IsTweening(hop));
  // Hiding may catch the picture in mid-air, so stopping also puts it back at its resting height.
  EXPECT_EQ(PictureY(region), MapRegion::kRestY);
  View().SetShowOrHide(true);
  hop = region.TravelingTweenId();
  EXPECT_NE(hop, -1);
  region.PlayRegionTravelingAnimation();
  // Two hops on one picture would both write its height, so the older tween has to be gone once
  // the new one starts.
  EXPECT_FALSE(GetEngine().Tweens().IsTweening(hop)) << "a second start replaces the hop";
}

TEST_F(MapRegionTest, StoppingTheHopLeavesThePictureOrPutsItBackAtRest) {
  MapRegion& region = Marker("India");
  region.PlayRegionTravelingAnimation();
  Step(0.2);
  float midway = PictureY(region);
  // With false the picture freezes where it is, here partway up; with true it returns to the
  // resting height and keeps its x.
  region.StopRegionTravelingAnimation(false);
  Step(0.3);
  EXPECT_EQ(PictureY(region), midway);
  EXPECT_EQ(region.RegionState(), MapRegion::STOP);
  float x = region._stageImageRectTransform->AnchoredPosition().x;
  // No hop is running at this point, so this shows that the reset does not depend on one.
  region._stageImageRectTransform->AnchoredPosition({x, 5});
  region.StopRegionTravelingAnimation(true);
  EXPECT_EQ(region._stageImageRectTransform->AnchoredPosition(), Vec2(x, MapRegion::kRestY));
}

TEST_F(MapRegionTest, TheJourneyAndACompletedRegionOpenTheirStageListsWithoutAChange) {
  StartMap();
  const struct {
    MapRegion::TravelState state;
    float seconds;
  } cases[] = {{MapRegion::TRAVELING, 1.4f}, {MapRegion::TRAVELCOMPLETE, 1.2f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    // The first case ends with the map hidden behind the stage list, so the second has to show it
    // again.
    View().SetShowOrHide(true);
    MapRegion& region = Marker("Africa");
    region.CurrentState(c.state);
    RegionClearStageData::SetRegionStateAfterSave("Africa", c.state);
    Vec3 scale = region.sStateImage->GetTransform().LocalScale();
    bool called = false;
    auto done = [&] { called = true; };
    if (c.state == MapRegion::TRAVELING)
      region.MoveRegionToMiddleOfTheMapAndStageView(done);
    else
      region.MoveRegionToMiddleOfTheMapAndClickAnimStageView(done);
    // For the journey the list opens at 1.4 s and the callback comes at 1.2 s. The checks fall at
    // 1.15 s, before both, at 1.25 s, between them, and at 1.45 s, after both.
    Step(c.seconds - 0.25f);
    EXPECT_FALSE(called);
    Step(0.1);
    EXPECT_TRUE(called) << "the map takes input again 0.2 s before the list opens";
    EXPECT_TRUE(View().IsShow());
    Step(0.2);
    EXPECT_FALSE(View().IsShow());
    EXPECT_EQ(StoredState("Africa"), c.state);
    EXPECT_EQ(region.sStateImage->GetTransform().LocalScale().x, scale.x) << "the squash springs back";
    EXPECT_EQ(PictureY(region), MapRegion::kRestY);
  }
}

TEST_F(MapRegionTest, NamesFollowThePlayersLanguage) {
  MapRegion& region = Marker("Germany");
  Frames(1);
  EXPECT_EQ(region.sRegionText->Content(), "Germany");
  // No frame passes before the next check, so the marker has to take the new name during the call
  // itself.
  LangManager::Manager->ChangeNationCode(eNATIONCODE::KO);
  EXPECT_EQ(region.sRegionText->Content(), "독일");
}

TEST_F(MapRegionTest, ARegionTitlePictureIsPickedByItsExactName) {
  GameObject* object = GetScene().CreateObject("Title");
  auto* proc = object->AddComponent<RegionNameProc>();
  proc->sRegionImage = object;
  auto* image = object->AddComponent<Image>();
  // The sprites are separate objects and are compared by pointer, so empty ones are enough to tell
  // the pictures apart.
  for (int i = 0; i < 3; ++i) proc->sRegionNameImages.push_back(std::make_shared<Sprite>());
  proc->sRegionNames = {"France", "Germany", "Asia"};
  // A name's place in sRegionNames picks the picture at the same place. A name that is not found,
  // as with "france" in lower case, gives -1 from the search, and SetNameImage then falls back to
  // picture 1.
  const struct {
    const char* name;
    size_t picture;
  } cases[] = {{"Asia", 2}, {"France", 0}, {"france", 1}, {"Nowhere", 1}};
  for (const auto& c : cases) {
    proc->SetNameImage(c.name);
    EXPECT_EQ(image->Sprite(), proc->sRegionNameImages[c.picture]) << c.name;
  }
  EXPECT_EQ(proc->SearchNameNumber("Nowhere"), -1);
}

}  // namespace
