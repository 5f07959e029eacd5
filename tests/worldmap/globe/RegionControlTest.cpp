/*
 * Tests the region markers on the globe: which of them a tap reaches, what follows from their
 * state, and how the control changes and saves those states. Markers are added while the control
 * is inactive, and it is activated before they are used. A tap turns the globe to the marker
 * first, and after that turn the stage list, the travel question or the zoom follows. The turns
 * and zooms take time, so the tests step past their ends before they look at the result.
 */
#include "worldmap/globe/RegionControl.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/input/HitArea.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "records/RegionClearStageData.h"
#include "tests/support/GlobeFixture.h"
#include "worldmap/CategoryView.h"
#include "worldmap/TravelPopUp.h"
#include "worldmap/globe/Region.h"

using namespace engine;

namespace {

class RegionControlTest : public testing_support::GlobeFixture {
 public:
  int Stored(const std::string& name) {
    // Loading again before the read makes the comparison use what was saved, not what an operation
    // merely left in memory.
    RegionClearStageData::LoadDatas();
    return RegionClearStageData::GetRegionState(name);
  }
  // Hidden objects are included in the search, because the view is looked up again after it has
  // closed.
  CategoryView& Map() { return *GetScene().FindObjectOfType<CategoryView>(true); }
};

TEST_F(RegionControlTest, MarkersStartAsTheJourneyAndTakeHitsOnlyOnTheGlobesFront) {
  // A smaller z is nearer to the camera. The border is strict: at -12 the marker takes hits, at
  // exactly -11 it no longer does.
  const struct {
    float z;
    bool hittable;
  } cases[] = {{-12, true}, {-11, false}, {-10.99f, false}, {5, false}};
  Region* region = AddRegion("France", {0, 0, -12});
  control->GetGameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(region->CurrentState(), Region::TRAVELING);
  EXPECT_EQ(region->sStateImage->GetComponent<SpriteRenderer>()->Sprite(), region->sStateImages[Region::TRAVELING]);
  for (const auto& c : cases) {
    region->GetTransform().Position({0, 0, c.z});
    Frames(1);
    EXPECT_EQ(region->GetComponent<HitArea>()->Enabled(), c.hittable) << c.z;
  }
}

TEST_F(RegionControlTest, ATapPicksTheMarkerNearestTheCameraAndItAnswersByItsState) {
  Region* back = AddRegion("Germany", {1, 1, -11.5f});
  Region* front = AddRegion("France", {1.1f, 1, -14});
  front->sRotateEarthValue = {20, -35, 0};
  control->GetGameObject().SetActive(true);
  Frames(1);
  // The point lies between the two markers and touches both, so depth decides: -14 is nearer than
  // -11.5.
  EXPECT_EQ(control->PickRegion(OnScreen({1.05f, 1, 0})), front);
  EXPECT_EQ(control->PickRegion(OnScreen({-2.5f, 0, 0})), nullptr) << "only the globe there";

  // The current journey: the globe turns to it, then its stage list opens.
  Tap(OnScreen({1.05f, 1, 0}));
  EXPECT_EQ(control->Target(), front);
  // The turn takes about 2 s. At 1.9 s the map is still open, and at 2.1 s the globe has arrived
  // and the stage list has replaced it.
  Step(1.9);
  EXPECT_TRUE(Map().IsShow());
  Step(0.2);
  EXPECT_EQ(earth->GetTransform().LocalEulerAngles(), Vec3(20, -35, 0));
  EXPECT_FALSE(Map().IsShow());

  // A closed one: the turn, then the globe zooms in.
  Map().SetShowOrHide(true);
  back->CurrentState(Region::NOTTRAVEL);
  // Moves the nearer marker out of the way, or it would take this tap as well.
  front->GetTransform().Position({5, 5, -14});
  back->sRotateEarthValue = {0, 90, 0};
  Tap(OnScreen({1, 1, 0}));
  // Long enough for the turn of about 2 s and the zoom that follows it.
  Step(4);
  EXPECT_EQ(earth->GetTransform().LocalEulerAngles(), Vec3(0, 90, 0));
  EXPECT_EQ(earth->GetTransform().LocalScale(), Region::SCALEUP);
  EXPECT_TRUE(Map().IsShow());
  back->OnClickCategoryCell();
  Step(2.1);
  EXPECT_EQ(earth->GetTransform().LocalScale(), Region::SCALEDOWN);
}

TEST_F(RegionControlTest, TheTravelQuestionBelongsToTheLastRegionThatAsked) {
  Region* germany = AddRegion("Germany", {1, 1, -12});
  Region* france = AddRegion("France", {-1, -1, -12});
  control->GetGameObject().SetActive(true);
  Frames(1);
  germany->CurrentState(Region::TRAVELOK);
  france->CurrentState(Region::TRAVELOK);
  Tap(OnScreen({1, 1, 0}));
  Step(2.1);
  ASSERT_TRUE(control->TravelOkPopUp()->ActiveSelf());
  EXPECT_NE(control->TravelOkPopUpText().find("Germany"), std::string::npos);
  auto* popUp = control->TravelOkPopUp()->GetComponent<TravelPopUp>();
  // No closes the question without a change of state, so Germany is still open when France asks.
  popUp->sNoButton->Click();
  EXPECT_FALSE(control->TravelOkPopUp()->ActiveSelf());
  Tap(OnScreen({-1, -1, 0}));
  Step(2.1);
  // Both regions have used the same pop-up. If the first one's answer were still attached, Yes
  // would also start the journey to Germany.
  popUp->sYesButton->Click();
  EXPECT_EQ(france->CurrentState(), Region::TRAVELING);
  EXPECT_EQ(germany->CurrentState(), Region::NOTTRAVEL);
  EXPECT_EQ(Stored("France"), Region::TRAVELING);
  EXPECT_FALSE(Map().IsShow());
}

TEST_F(RegionControlTest, StateOperationsWriteEveryMarkerAndSaveOnce) {
  Region* a = AddRegion("France", {0, 0, -12});
  Region* b = AddRegion("Germany", {1, 0, -12});
  Region* c = AddRegion("Africa", {2, 0, -12});
  control->GetGameObject().SetActive(true);
  Frames(1);
  // One digit for each region: 0 NOTTRAVEL, 1 TRAVELOK, 2 TRAVELING, 3 TRAVELCOMPLETE. These
  // numbers differ from those of the map's markers, which have a separate state for the first
  // travel.
  auto states = [&] {
    return std::to_string(Stored("France")) + std::to_string(Stored("Germany")) + std::to_string(Stored("Africa"));
  };
  a->CurrentState(Region::NOTTRAVEL);
  b->CurrentState(Region::TRAVELCOMPLETE);
  c->CurrentState(Region::TRAVELOK);
  control->allRegionsSelectOk();
  EXPECT_EQ(states(), "131");
  // Besides locking the open France, this makes the named region the journey, so Africa goes from
  // 1 to 2.
  control->LockRegionExceptParameter("Africa");
  EXPECT_EQ(states(), "032") << "a completed region stays complete";
  control->SetClearRegionAfterSelectAllRegion("Africa");
  // Completing Africa also opens the closed France again, from 0 to 1.
  EXPECT_EQ(states(), "133");
  control->LockRegion("Germany");
  // Locking by name takes even a completed region back to 0.
  EXPECT_EQ(states(), "103");
}

TEST_F(RegionControlTest, RotateEarthTurnsSlowlyAfterASecondAndThenZooms) {
  control->GetGameObject().SetActive(true);
  // A scale other than 1 is set first, so that the reset at the start of the rotation can be seen.
  earth->GetTransform().LocalScale({2, 2, 2});
  control->RotateEarth({0, 180, 0});
  EXPECT_EQ(earth->GetTransform().LocalScale(), Vec3(1, 1, 1));
  Step(1);
  EXPECT_EQ(earth->GetTransform().LocalEulerAngles(), Vec3());
  // The turn starts after 1 s and lasts 4 s, so it is over at 5.05 s; the zoom needs another
  // second after that.
  Step(4.05);
  EXPECT_EQ(earth->GetTransform().LocalEulerAngles(), Vec3(0, 180, 0));
  Step(1.05);
  EXPECT_EQ(earth->GetTransform().LocalScale(), RegionControl::SCALEUP);
  // Unlike the zoom at the end of a rotation, this sets the scale at once, without a step in
  // between.
  control->ScaleEarth({1, 1, 1});
  EXPECT_EQ(earth->GetTransform().LocalScale(), Vec3(1, 1, 1));
}

}  // namespace
