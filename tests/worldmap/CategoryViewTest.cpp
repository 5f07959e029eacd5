/*
 * Runs the world map screen in the engine and checks what it shows against the stored state of the
 * regions: the passport and its stamps, the glow and progress of the markers and the zoom hint.
 * The screen takes the region states from the store when it starts or is shown again. Tests
 * therefore write to the store first and then start the map, hide and show the screen or press its
 * back button. Animations are followed by stepping game time and looking at scales, active flags
 * and sound counts.
 */
#include "worldmap/CategoryView.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "records/RegionClearStageData.h"
#include "records/SmartPrefs.h"
#include "tests/support/MapFixture.h"
#include "text/GlobalTextScript.h"
#include "text/LangManager.h"
#include "worldmap/EarthMapControl.h"
#include "worldmap/MapRegion.h"

using namespace engine;

namespace {

class CategoryViewTest : public testing_support::MapFixture {
 public:
  // Reads the object's own flag and ignores its parents, so an object can count as shown while the
  // screen around it is hidden. Checks of what is really visible use ActiveInHierarchy.
  bool Shown(GameObject* object) { return object->ActiveSelf(); }
  float ScaleX(GameObject* object) { return object->GetTransform().LocalScale().x; }
};

// Follows the whole sequence by its times: the closed passport pops up, gives way to the open page
// by 0.9 s, the stamp falls between 2.0 and 2.1 s, the closing sound comes between 3.8 and 3.9 s
// and the panel is gone by 4.1 s.
TEST_F(CategoryViewTest, ThePassportStampsTheRegionOnItsTimes) {
  StartMap();
  CategoryView& view = View();
  GameObject *one = view.objpassPortOne, *two = view.objpassPortTwo, *stamp = view.objpassPortStamp;
  // The resting scales are read before the animation starts, because it changes them.
  Vec3 oneScale = one->GetTransform().LocalScale(), twoScale = two->GetTransform().LocalScale(),
       stampScale = stamp->GetTransform().LocalScale();
  // Taken before the passport opens, so the checks below count only the plays added since.
  size_t opened = PlayCount("sounds/07_open_passport");
  view.ShowAllClear();
  const double start = GetEngine().GetTime().Now();
  // Steps to a time measured from the start, not from the last check, so small overshoots of
  // single steps do not add up.
  auto at = [&](double t) { Step(start + t - GetEngine().GetTime().Now()); };
  EXPECT_TRUE(Shown(view.objAllClear));
  EXPECT_TRUE(Shown(one));
  EXPECT_FALSE(Shown(two));
  EXPECT_FALSE(Shown(stamp));
  EXPECT_EQ(PlayCount("sounds/07_open_passport"), opened + 1);
  at(0.4);
  EXPECT_NEAR(ScaleX(one), 2, 1e-4f) << "the closed passport pops up and holds";
  at(0.76);
  // Shrinking back from 2 and almost at its resting size, hence the wide tolerance.
  EXPECT_NEAR(ScaleX(one), oneScale.x, 0.2f);
  at(0.9);
  EXPECT_FALSE(Shown(one));
  EXPECT_TRUE(Shown(two));
  EXPECT_EQ(ScaleX(two), twoScale.x);
  EXPECT_EQ(PlayCount("sounds/07_open_passport"), opened + 2);
  // The waits run out even when the screen is hidden meanwhile.
  view.GetGameObject().SetActive(false);
  at(2.0);
  view.GetGameObject().SetActive(true);
  // Set by hand because the checks that follow need the panel itself active.
  view.objAllClear->SetActive(true);
  EXPECT_FALSE(Shown(stamp));
  at(2.1);
  EXPECT_TRUE(Shown(stamp));
  EXPECT_EQ(PlayCount("sounds/09_passport_stamp"), 1u);
  EXPECT_GT(ScaleX(stamp), stampScale.x) << "the stamp drops from above";
  at(2.4);
  // The fall is over: the stamp has come down from its larger size to the resting one.
  EXPECT_NEAR(ScaleX(stamp), stampScale.x, 1e-4f);
  at(3.8);
  EXPECT_EQ(PlayCount("sounds/08_close_passport"), 0u);
  at(3.9);
  EXPECT_EQ(PlayCount("sounds/08_close_passport"), 1u);
  EXPECT_TRUE(Shown(view.objAllClear));
  at(4.1);
  EXPECT_FALSE(Shown(view.objAllClear));
  // The panel and the open page end at their usual scales, while the closed passport is left at
  // zero and inactive.
  EXPECT_EQ(view.objAllClear->GetTransform().LocalScale(), Vec3(1, 1, 1));
  EXPECT_EQ(two->GetTransform().LocalScale(), twoScale);
  EXPECT_EQ(ScaleX(one), 0);
  EXPECT_FALSE(Shown(one));
}

// Until the first journey every place that may start one glows, as the
// first-start note says; from then on none does, and every region travelled
// shows its stages cleared beside its name.
TEST_F(CategoryViewTest, PlacesGlowUntilTheFirstJourneyAndTravelledOnesCountTheirStages) {
  StartMap();
  // Looks the transform up at every call, so it gives the scale of the current frame.
  auto glowScale = [](MapRegion& region) { return region.sGlow->GetTransform().LocalScale().x; };
  for (MapRegion* region : View().RegionCells()) {
    ASSERT_NE(region->sGlow, nullptr);
    ASSERT_NE(region->sProgressText, nullptr);
    EXPECT_TRUE(region->sGlow->ActiveInHierarchy()) << region->RegionName();
    EXPECT_FALSE(region->sProgressText->GetGameObject().ActiveInHierarchy()) << region->RegionName();
  }
  float before = glowScale(Marker("India"));
  Step(0.3);
  EXPECT_NE(glowScale(Marker("India")), before) << "the glow pulses";

  Control().SetRegionStateAsTraveling("India", MapRegion::FIRSTTRAVEL);
  // The two records, for stages 0 and 1, make India's "2 / 12" below. The 0 saved with the first
  // does not keep it from counting.
  RegionClearStageData::SaveCategoryStageClearData("India", 0, 0);
  RegionClearStageData::SaveCategoryStageClearData("India", 1, 3);
  Control().SetRegionStateAsTraveling("Asia", MapRegion::FIRSTTRAVEL);
  // Marked complete without any stage record: the progress then reads "0 / 10", so the count comes
  // from the stage records and not from the region's state.
  RegionClearStageData::SetRegionStateAfterSave("France", MapRegion::TRAVELCOMPLETE);
  // Shows the screen again, which is when the markers take up what was just stored.
  View().OnClickPrevButton();
  const struct {
    const char* region;
    const char* progress;  // empty: none shown
  } cases[] = {{"India", "2 / 12"}, {"Asia", "0 / 8"}, {"France", "0 / 10"}, {"Germany", ""}, {"Africa", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.region);
    MapRegion& region = Marker(c.region);
    // Checked for Germany and Africa too, which were not travelled: the first journey anywhere
    // ends the glow everywhere.
    EXPECT_FALSE(region.sGlow->ActiveInHierarchy());
    // The first character is 0 only for the empty text, so this asks whether a progress is
    // expected at all.
    EXPECT_EQ(region.sProgressText->GetGameObject().ActiveInHierarchy(), *c.progress != 0);
    if (*c.progress) {
      EXPECT_EQ(region.sProgressText->Content(), c.progress);
    }
  }
}

// A journey just completed: its place on the pages waits for the new
// stamp, which drops onto it; the places of the others show theirs.
TEST_F(CategoryViewTest, TheNewStampDropsOntoTheCompletedRegionsPlace) {
  StartMap();
  // Hidden while Africa's state changes, so that showing it again is what meets the newly
  // completed journey.
  View().SetShowOrHide(false);
  RegionClearStageData::SetRegionStateAfterSave("Africa", MapRegion::TRAVELCOMPLETE);
  View().SetShowOrHide(true);
  View().ShowAllClear();
  // Past the fall of the stamp, which in the sequence above has landed by 2.4 s.
  Step(2.5);
  auto* drop = View().objpassPortStamp->GetComponent<RectTransform>();
  for (auto& [region, place] : View().sRegionStamps) {
    SCOPED_TRACE(region->RegionName());
    bool africa = region->RegionName() == "Africa";
    // The argument true lets the search find inactive objects too; Africa's image is inactive here
    // and would be missed without it.
    EXPECT_EQ(place->GetComponentInChildren<Image>(true)->GetGameObject().ActiveSelf(), !africa);
    if (africa) {
      EXPECT_EQ(drop->AnchoredPosition(), place->GetComponent<RectTransform>()->AnchoredPosition());
    }
  }
  EXPECT_TRUE(View().objpassPortStamp->ActiveInHierarchy());
  EXPECT_EQ(View().sPassportTitle->TextID, LangText::JourneyComplete);
}

// The zoom hint's two marks take turns: in every frame of its loop exactly
// one shows, and it never jumps in size from one frame to the next.
TEST_F(CategoryViewTest, TheZoomHintShowsOneMarkAtATimeWithoutJumps) {
  StartMap();
  GameObject* hint = View().sZoomObject;
  ASSERT_TRUE(hint->ActiveInHierarchy());
  GameObject* in = hint->Child(0);
  GameObject* out = hint->Child(1);
  // Negative means no earlier frame, so the first one has nothing to be compared with.
  float last = -1;
  for (int frame = 0; frame < 2 * 144; ++frame) {
    Frames(1);
    SCOPED_TRACE(frame);
    ASSERT_NE(in->ActiveSelf(), out->ActiveSelf()) << "one mark, never none or both";
    // Takes the scale of whichever mark shows, so the comparison also spans the change from one
    // mark to the other.
    float scale = (in->ActiveSelf() ? in : out)->GetTransform().LocalScale().x;
    if (last >= 0) {
      EXPECT_NEAR(scale, last, 0.02f);
    }
    last = scale;
  }
}

// The passport opens again from the map's bar: the open page with a stamp
// for every region, in colour once complete, and no new stamp dropping; a
// tap or the back key closes it.
TEST_F(CategoryViewTest, ThePassportOpensFromTheBarWithEveryRegionsStamp) {
  // Stored before the map starts, so Asia counts as completed earlier and not as a journey that
  // has just ended.
  RegionClearStageData::SetRegionStateAfterSave("Asia", MapRegion::TRAVELCOMPLETE);
  StartMap();
  ASSERT_NE(View().sPassportButton, nullptr);
  EXPECT_TRUE(View().sPassportButton->ActiveInHierarchy());
  Click(View().sPassportButton->Path());
  Step(0.5);
  EXPECT_TRUE(Shown(View().objAllClear));
  EXPECT_TRUE(View().objpassPortTwo->ActiveInHierarchy());
  EXPECT_FALSE(View().objpassPortOne->ActiveInHierarchy());
  EXPECT_FALSE(View().objpassPortStamp->ActiveInHierarchy());
  EXPECT_EQ(View().sPassportTitle->TextID, LangText::PassportTitle) << "no journey was just completed";
  EXPECT_TRUE(View().sPassportCloseHint->ActiveInHierarchy());
  ASSERT_EQ(View().sRegionStamps.size(), View().RegionCells().size());
  for (auto& [region, stamp] : View().sRegionStamps) {
    SCOPED_TRACE(region->RegionName());
    EXPECT_TRUE(stamp->ActiveInHierarchy());
    // The grey stamps matter as much as the coloured one: regions not yet complete still have
    // their place filled.
    EXPECT_EQ(stamp->GetComponentInChildren<Image>()->Look(),
              region->RegionName() == "Asia" ? Texture::Look::Color : Texture::Look::Grey);
  }
  // The sequence after a completed journey closes itself in little more than 4 s; waiting 5 s more
  // shows that this way of opening does not.
  Step(5);
  EXPECT_TRUE(Shown(View().objAllClear)) << "it stays open until closed";
  Click(View().objAllClear->Path());
  Frames(2);
  EXPECT_FALSE(Shown(View().objAllClear));

  Click(View().sPassportButton->Path());
  Frames(2);
  ASSERT_TRUE(Shown(View().objAllClear));
  // Has to be taken by the passport first; if it went on to the screen as well, the last check
  // would find that hidden.
  GetEngine().GetInput().InjectBackKey();
  Frames(2);
  EXPECT_FALSE(Shown(View().objAllClear));
  EXPECT_TRUE(View().IsShow()) << "the back key closed the passport only";
}

TEST_F(CategoryViewTest, AStoredTextThatLacksARegionGetsItsFirstRecordStored) {
  // Makes the game write a stored text, so there is one with an Asia entry to cut out.
  Control().SetRegionStateAsTraveling("India", MapRegion::FIRSTTRAVEL);
  // An older version knew no Asia.
  std::string stored = SmartPrefs::GetString(RegionClearStageData::SaveKey, "");
  size_t at = stored.find("Asia=");
  ASSERT_NE(at, std::string::npos) << stored;
  size_t end = stored.find(';', at);
  // Removes the entry together with its semicolon: for "Asia=x;" at 0 the semicolon is at 6 and
  // seven characters go. Without a semicolon it is the last entry, and everything up to the end is
  // removed.
  stored.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
  SmartPrefs::SetString(RegionClearStageData::SaveKey, stored);
  Log::SetEcho(false);
  Restart();
  Log::SetEcho(true);
  EXPECT_EQ(Marker("Asia").CurrentState(), MapRegion::FIRSTTRAVEL);
  // India went in as FIRSTTRAVEL too, but reads TRAVELING after the restart. Had the repair
  // written first records for all regions, India would look like Asia.
  EXPECT_EQ(Marker("India").CurrentState(), MapRegion::TRAVELING) << "what was stored stays";
  EXPECT_NE(SmartPrefs::GetString(RegionClearStageData::SaveKey, "").find("Asia="), std::string::npos);
}

TEST_F(CategoryViewTest, ShowingTheScreenAgainRefreshesTheMarkersFromTheStore) {
  StartMap();
  // Writes to the store alone; the marker of a screen already open learns of it when the screen is
  // shown again.
  RegionClearStageData::SetRegionStateAfterSave("Asia", MapRegion::TRAVELCOMPLETE);
  // Opened by hand to show that going back also closes the passport panel.
  View().objAllClear->SetActive(true);
  View().OnClickPrevButton();
  EXPECT_TRUE(View().IsShow());
  EXPECT_FALSE(View().objAllClear->ActiveSelf());
  EXPECT_EQ(Marker("Asia").CurrentState(), MapRegion::TRAVELCOMPLETE);
  // A negative score is shown with its sign and is not raised to zero.
  View().SetScore(-40);
  EXPECT_EQ(View().sScoreText->Content(), "-40");
}

}  // namespace
