// The world map as a player meets it, driven by scripts of the program's own
// scripted driver over the real game scene: the title, the start tap, pans,
// pinches and taps on the region markers.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/ScriptDriver.h"
#include "engine/Engine.h"
#include "engine/device/Platform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "records/GameDefine.h"
#include "records/RegionClearStageData.h"
#include "tests/support/MapFixture.h"
#include "text/LangManager.h"
#include "worldmap/CategoryView.h"
#include "worldmap/EarthMapControl.h"
#include "worldmap/MapRegion.h"

using namespace engine;

namespace {

// These tests drive the game inside the test process, so a check can look straight at the map's
// objects between two pieces of script. Input goes in as script text through Run; results come
// from the fixture's accessors, such as View, Control and Marker, or from a dump the script
// writes.
class MapScriptTest : public testing_support::MapFixture {
 public:
  void Run(const std::string& script) {
    // The driver is new for this call but the engine is not, so screens, map position and zoom
    // carry over from one Run to the next. A script that would not finish is cut off after 20000
    // frames; the loop then just ends, and the checks that follow judge whatever state was
    // reached.
    ScriptDriver driver = ScriptDriver::FromText(script, "map");
    for (int frames = 0; driver.BeforeFrame(GetEngine()) && frames < 20000; ++frames) GetEngine().Frame(kDt);
  }
  // A marker's picture in the 720 x 1280 reference space, as scripts give points.
  std::string At(const std::string& name) {
    // The marker's place is read at the moment of the call, so ask again after the map has moved
    // or zoomed. On a 1440 x 2560 screen a centre at (720, 1280) becomes "360.000000 640.000000",
    // ready to follow "tap " or "down 0 ".
    Vec2 centre = MarkerOnScreen(name);
    Vec2 screen = GetEngine().GetPlatform().ScreenSize();
    return std::to_string(centre.x * 720 / screen.x) + " " + std::to_string(centre.y * 1280 / screen.y);
  }
  // Two frames after the tap the title is still giving way to the map. Tests that touch the map
  // add "wait 0.6", after which the control is enabled.
  void Start() { Run("frames 1\ntap 360 980\nframes 2\n"); }
};

TEST_F(MapScriptTest, FirstStartShowsEveryRegionOpenAndTheHintsAfterTheStartTap) {
  // With no regions the loop below would check nothing and pass.
  ASSERT_FALSE(View().RegionCells().empty());
  for (MapRegion* region : View().RegionCells()) {
    EXPECT_EQ(region->CurrentState(), MapRegion::FIRSTTRAVEL) << region->RegionName();
    // The marker's live state and the stored record are separate, so both are compared.
    EXPECT_EQ(StoredState(region->RegionName()), MapRegion::FIRSTTRAVEL) << "records are stored at once";
  }
  EXPECT_FALSE(Control().Enabled()) << "the title shows first";
  EXPECT_TRUE(View().sStartButtonObject->ActiveInHierarchy());
  EXPECT_EQ(View().creditText->Content(), LangManager::GetString(LangText::CreditsLine) + " ver\u00A01.0.4");

  // The scripted driver's snapshot carries the map.
  auto file = DataDir() / "map.json";
  Run("dump " + file.string() + "\n");
  std::ifstream in(file);
  // With exceptions turned off, a missing or broken file parses to a discarded value. It contains
  // no key, so the assertion below stops the test before anything is indexed.
  auto dump = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(dump.contains("sections") && dump["sections"].contains("map"));
  EXPECT_EQ(dump["sections"]["map"]["enabled"], false);
  EXPECT_EQ(dump["sections"]["map"]["regions"]["France"], MapRegion::FIRSTTRAVEL);
  EXPECT_EQ(dump["sections"]["map"]["regions"].size(), View().RegionCells().size());

  Run("wait 3\n");
  // Kept for the check after the start tap, which has to find the map near this point and not back
  // at 0.
  float drifted = MapRect().AnchoredPosition().x;
  EXPECT_GT(drifted, 0) << "the map drifts behind the title";
  Start();
  Vec2 titleAt = View().sMovePositionObject->GetComponent<RectTransform>()->AnchoredPosition();
  Run("wait 0.6\n");
  EXPECT_TRUE(Control().Enabled());
  EXPECT_TRUE(View().sHudUI->ActiveInHierarchy());
  EXPECT_FALSE(View().sStartButtonObject->ActiveInHierarchy());
  EXPECT_FALSE(View().creditText->GetGameObject().ActiveInHierarchy());
  EXPECT_TRUE(View().sFirstStartDescriptPopUp->ActiveInHierarchy());
  EXPECT_TRUE(View().sZoomObject->ActiveInHierarchy());
  Vec2 title = View().sTitleObject->GetComponent<RectTransform>()->AnchoredPosition();
  // The title flies to the marker object read above and comes to rest 2 units right of it and 2
  // below.
  EXPECT_NEAR(title.x, titleAt.x + 2, 0.01f);
  EXPECT_NEAR(title.y, titleAt.y - 2, 0.01f);
  EXPECT_NEAR(View().sTitleObject->GetTransform().LocalScale().x, 0.4f, 1e-4f);
  // The margin leaves room for the drift that goes on until the tap takes effect. The exact
  // comparison after one more second is what proves the drift has stopped.
  EXPECT_NEAR(MapRect().AnchoredPosition().x, drifted, 40) << "the map stays where the drift left it";
  Vec2 still = MapRect().AnchoredPosition();
  Run("wait 1\n");
  EXPECT_EQ(MapRect().AnchoredPosition(), still) << "the drift ended with the start tap";
}

// What a script reads of the player's progress on the map: every place
// glows until the first journey, a travelled region counts its stages, and
// the map bar's passport button opens the passport, which the back key closes.
TEST_F(MapScriptTest, TheDumpShowsTheGlowTheCountsAndThePassportOpenedFromTheBar) {
  // The leading script runs on the live game, so each call also moves it on; the calls below
  // depend on their order.
  auto dump = [&](const std::string& before) {
    auto file = DataDir() / "progress.json";
    Run(before + "dump " + file.string() + "\n");
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
  };
  auto centre = [](const nlohmann::json& state, const std::string& name) {
    for (const auto& item : state["ui"])
      if (item["name"] == name) {
        // A rect is x, y, width, height: [100, 200, 60, 40] gives the tap point 130 220.
        const auto& r = item["rect"];
        return std::to_string(r[0].get<float>() + r[2].get<float>() / 2) + " " +
               std::to_string(r[1].get<float>() + r[3].get<float>() / 2);
      }
    // A fatal assertion cannot be used in a lambda that returns a value. This records the failure
    // and hands back a harmless point, so the script still parses.
    ADD_FAILURE() << "no " << name << " on screen";
    return std::string("0 0");
  };
  auto shows = [](const nlohmann::json& state, const std::string& words) {
    for (const auto& item : state["ui"])
      if (item["text"] == words) return true;
    return false;
  };
  Start();
  nlohmann::json map = dump("wait 0.6\n");
  EXPECT_EQ(map["sections"]["map"]["glowing"].size(), View().RegionCells().size());
  EXPECT_TRUE(map["sections"]["map"]["progress"].empty());

  // The tap point is worked out before the script runs, from the map as the previous dump left it.
  // The wait covers the flight to the region and the opening of the question.
  nlohmann::json question = dump("tap " + At("Africa") + "\nwait 2.5\n");
  // Back from the stage list, past the interstitial that may come then.
  map = dump("tap " + centre(question, "YesButton") + "\nwait 2\nkey back\nwait 8\nkey back\nwait 0.5\n");
  EXPECT_TRUE(map["sections"]["map"]["glowing"].empty());
  // The whole object is compared, so a count shown for a region not yet travelled would fail here
  // too.
  EXPECT_EQ(map["sections"]["map"]["progress"], nlohmann::json({{"Africa", "0 / 8"}}));

  nlohmann::json passport = dump("tap " + centre(map, "PassportButton") + "\nwait 0.5\n");
  EXPECT_TRUE(shows(passport, LangManager::GetString(LangText::PassportTitle)));
  EXPECT_TRUE(shows(passport, LangManager::GetString(LangText::TapToContinue)));
  // Its title clear of the map bar's plates, which the veil only dims.
  auto rectOf = [](const nlohmann::json& state, const std::string& name) {
    for (const auto& item : state["ui"])
      if (item["name"] == name) return item["rect"];
    return nlohmann::json::array({0, 0, 0, 0});
  };
  const nlohmann::json title = rectOf(passport, "Title"), plate = rectOf(passport, "MyPhotosButton");
  // A plate that was not found comes back as four zeros, which would make the comparison below
  // meaningless.
  ASSERT_GT(plate[2].get<float>(), 0);
  // Only the vertical spans matter: with a plate at y 20 and 80 high, the title must start at 100
  // or beyond, or end by 20. Touching counts as clear.
  EXPECT_TRUE(title[1].get<float>() >= plate[1].get<float>() + plate[3].get<float>() ||
              title[1].get<float>() + title[3].get<float>() <= plate[1].get<float>())
      << "the title " << title << " runs into My photos " << plate;
  EXPECT_FALSE(shows(dump("key back\nframes 2\n"), LangManager::GetString(LangText::PassportTitle)));
}

TEST_F(MapScriptTest, APanStopsAtEachEdgeOfThePicture) {
  Start();
  Run("wait 0.6\n");
  const struct {
    const char* name;
    const char* drag;  // from the middle of the sea, far past the edge
  } cases[] = {
      {"the left edge", "down 0 100 700\nmove 0 700 700\nmove 0 720 700\n"},
      {"the right edge", "down 0 700 700\nmove 0 20 700\nmove 0 0 700\n"},
      {"the top edge", "down 0 360 900\nmove 0 360 1200\nmove 0 360 1280\n"},
      {"the bottom edge", "down 0 360 300\nmove 0 360 20\nmove 0 360 0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each drag is repeated until the map can go no further.
    for (int i = 0; i < 8; ++i) Run(std::string(c.drag) + "up 0 0 0\nframes 1\n");
    Control().CalcualteMovingSize();
    Vec2 a = MapRect().AnchoredPosition();
    std::string name = c.name;
    if (name == "the left edge") {
      EXPECT_FLOAT_EQ(a.x, Control().LIMITLEFTX);
    }
    if (name == "the right edge") {
      EXPECT_FLOAT_EQ(a.x, Control().LIMITRIGHTX);
    }
    // On this axis the names cross. Dragging the finger down to reveal the picture's top edge
    // brings the map to its lowest position, so the bottom limit is the one that holds it; the
    // bottom edge meets the top limit in the same way.
    if (name == "the top edge") {
      EXPECT_FLOAT_EQ(a.y, Control().LIMITBOTTOMY);
    }
    if (name == "the bottom edge") {
      EXPECT_FLOAT_EQ(a.y, Control().LIMITTOPY);
    }
  }
  // If the limits were all 0, a map that could not move would pass the checks above.
  EXPECT_GT(Control().LIMITLEFTX, 0);
}

TEST_F(MapScriptTest, APinchZoomsByExactlyOneStepAboutTheFingers) {
  Start();
  Run("wait 0.6\n");
  ASSERT_TRUE(GameDefine::FIRSTSTARTINFOOPEN());
  // The map starts at 1.5 and a step is 0.1. The sign of the last number gives the direction: 1.6
  // after this pinch, 1.5 after the opposite one, then 1.6 and 1.7 further down.
  Run("pinch 360 640 60\nframes 4\n");
  EXPECT_NEAR(MapScale().x, 1.6f, 1e-5f);
  EXPECT_FALSE(GameDefine::FIRSTSTARTINFOOPEN()) << "the first zoom dismisses the hint for good";
  EXPECT_FALSE(View().sZoomObject->ActiveInHierarchy());
  Run("pinch 360 640 -60\nframes 4\n");
  EXPECT_NEAR(MapScale().x, 1.5f, 1e-5f);

  // The point of the map under the fingers stays under them.
  Run("pinch 360 640 60\nframes 4\n");
  RectTransform& map = MapRect();
  // As a fraction of the picture, whatever its pivot.
  auto mapPointUnder = [&](Vec2 screen) {
    // The transform is taken afresh on each call, so the same screen point can be traced back
    // before and after a zoom. A local x of -100 in a rect starting at -400 and 800 wide gives
    // 0.375.
    Affine toScreen;
    map.LocalToScreen(toScreen);
    Vec2 local = toScreen.Invert({screen.x, screen.y, 0}).XY();
    Rect r = map.LocalRect();
    return Vec2{(local.x - r.x) / r.width, (local.y - r.y) / r.height};
  };
  Vec2 before = mapPointUnder({200, 500});
  // The fingers are away from the middle of the screen on purpose: a zoom about the centre would
  // shift this point and fail. The lambda takes screen coordinates and the script takes reference
  // ones, so the two agree on a 720 x 1280 screen.
  Run("pinch 200 500 60\nframes 4\n");
  Vec2 after = mapPointUnder({200, 500});
  EXPECT_NEAR(after.x, before.x, 1e-4f);
  EXPECT_NEAR(after.y, before.y, 1e-4f);
  EXPECT_NEAR(MapScale().x, 1.7f, 1e-5f);
}

TEST_F(MapScriptTest, ADragThatStartsOnAMarkerPansAndOpensNothing) {
  Start();
  Run("wait 0.6\n");
  std::string from = At("Africa");
  Vec2 before = MapRect().AnchoredPosition();
  Run("down 0 " + from + "\nmove 0 300 600\nmove 0 250 560\nup 0 250 560\nwait 2\n");
  EXPECT_NE(MapRect().AnchoredPosition(), before);
  EXPECT_TRUE(View().IsShow());
  EXPECT_FALSE(Control().TravelOkPopUp()->ActiveSelf());
  EXPECT_TRUE(Control().IsInputOK());

  // A second finger that joins a press on a marker makes it a pinch, not a tap.
  from = At("Africa");
  // The first finger goes down and lifts on the marker without moving, which alone would be a tap.
  // The frames between events let the second finger be seen while the first is held, and 2.5
  // seconds is longer than a tapped region needs to show its question.
  Run("down 0 " + from + "\nframes 1\ndown 1 600 900\nframes 1\nup 1 600 900\nframes 1\nup 0 " + from + "\nwait 2.5\n");
  EXPECT_FALSE(Control().TravelOkPopUp()->ActiveSelf());
}

TEST_F(MapScriptTest, AMarkerAnswersTheFingersTouchAtOnceAndSettlesWhateverTheFingerDoes) {
  Start();
  Run("wait 0.6\n");
  auto file = DataDir() / "marker.json";
  auto markerWidth = [&] {
    Run("dump " + file.string() + "\n");
    std::ifstream in(file);
    return nlohmann::json::parse(in)["sections"]["map"]["markers"]["France"][2].get<float>();
  };
  const float atRest = markerWidth();
  const std::string at = At("France");
  // The frame the finger lands in already shows the press; the lift still
  // decides what the touch was.
  Run("down 0 " + at + "\n");
  EXPECT_GT(markerWidth(), atRest * 1.1f);
  EXPECT_FALSE(Control().TravelOkPopUp()->ActiveSelf());
  // The marker's own scale leaves out the zoom of the map, which flies in after the lift. A width
  // on screen could no longer be compared with atRest.
  auto markerScale = [&] { return Marker("France").GetTransform().LocalScale().x; };
  Run("up 0 " + at + "\nwait 0.4\n");
  EXPECT_FLOAT_EQ(markerScale(), 1) << "settled before the flight ends";
  // Together with the 0.4 above this makes 2.2 seconds since the lift, just past the 2.1 the other
  // tests allow for the question.
  Run("wait 1.8\n");
  EXPECT_TRUE(Control().TravelOkPopUp()->ActiveSelf()) << "the question keeps its time";
  // The question has to be closed here, or the last check of this test would find it still open
  // from the first tap.
  Run("tap 495 760\nframes 2\n");  // No

  // A press that turns into a drag settles too, and opens nothing.
  const std::string from = At("France");
  Run("down 0 " + from + "\nmove 0 300 600\nup 0 300 600\nwait 0.4\n");
  EXPECT_FLOAT_EQ(markerScale(), 1);
  Run("wait 2\n");
  EXPECT_FALSE(Control().TravelOkPopUp()->ActiveSelf());
}

TEST_F(MapScriptTest, APinchWhoseFingerLiftsFirstNeverPans) {
  Start();
  Run("wait 0.6\n");
  Vec2 before = MapRect().AnchoredPosition();
  // Both fingers hold still while they are down together, so no zoom shifts the map. The finger
  // left over then travels from (420, 700) to (100, 400), far enough to pan if it were taken for a
  // drag.
  Run("down 0 300 700\nframes 1\ndown 1 420 700\nframes 1\nup 0 300 700\nframes 1\nmove 1 200 500\nframes 1\n"
      "move 1 100 400\nframes 1\nup 1 100 400\nframes 1\n");
  EXPECT_EQ(MapRect().AnchoredPosition(), before);
}

TEST_F(MapScriptTest, AClosedRegionWigglesAndGivesInputBackAfterItsSequence) {
  Control().LockRegion("Africa");
  Run("wait 4\n");  // a wiggle begun before the lock has ended
  Start();
  Run("wait 0.6\n");
  Run("tap " + At("Africa") + "\nframes 1\n");
  // The tap counts on the finger's lift, one frame after the tap.
  EXPECT_FALSE(Control().IsInputOK());
  // The two waits bracket the end of the sequence: at 0.88 seconds the marker is still turned and
  // input is off, at 0.94 it is upright and input is back.
  Run("wait 0.88\n");
  EXPECT_FALSE(Control().IsInputOK());
  EXPECT_NE(Marker("Africa")._stageImageRectTransform->GetTransform().LocalRotation(), 0);
  Run("wait 0.06\n");
  EXPECT_TRUE(Control().IsInputOK());
  // A closed region is still flown to; it just leads to no question and no stage list.
  EXPECT_NEAR(MapScale().x, 3, 1e-5f);
  EXPECT_EQ(Marker("Africa")._stageImageRectTransform->GetTransform().LocalRotation(), 0);
  EXPECT_TRUE(View().IsShow()) << "no screen changes";
  EXPECT_EQ(StoredState("Africa"), MapRegion::NOTTRAVEL);
}

TEST_F(MapScriptTest, NoToOneRegionThenYesToAnotherRunsOnlyTheSecondsAnswer) {
  Start();
  Run("wait 0.6\n");
  Run("tap " + At("Germany") + "\nwait 2.1\n");
  ASSERT_TRUE(Control().TravelOkPopUp()->ActiveSelf());
  EXPECT_NE(Control().TravelOkPopUpText().find("Germany"), std::string::npos);
  Run("tap 495 760\nframes 2\n");  // No
  EXPECT_FALSE(Control().TravelOkPopUp()->ActiveSelf());
  EXPECT_EQ(StoredState("Germany"), MapRegion::FIRSTTRAVEL) << "No changes nothing";
  EXPECT_NEAR(MapScale().x, 3, 1e-5f) << "the map stays on the region";

  // The map now sits zoomed in on Germany, so France's point has to be read again.
  Run("tap " + At("France") + "\nwait 2.1\n");
  ASSERT_TRUE(Control().TravelOkPopUp()->ActiveSelf());
  Run("tap 225 760\nframes 2\n");  // Yes
  EXPECT_EQ(StoredState("France"), MapRegion::TRAVELING);
  // Both regions use the same pop-up. Had No left Germany's handlers attached, this Yes would have
  // started that journey as well.
  EXPECT_EQ(StoredState("Germany"), MapRegion::FIRSTTRAVEL) << "the first region's handlers are gone";
  EXPECT_FALSE(View().IsShow()) << "the stage list takes the map's place";
}

TEST_F(MapScriptTest, ATravelledRegionBecomesTheJourneyAndOpensItsStageListAfterItsSequence) {
  Start();
  Run("wait 0.6\n");
  Control().SetRegionStateAsTraveling("Germany", MapRegion::TRAVELOK);
  // Marker and record are set separately, as neither call here is relied on to update the other.
  Marker("Africa").CurrentState(MapRegion::TRAVELOK);
  RegionClearStageData::SetRegionStateAfterSave("Africa", MapRegion::TRAVELOK);
  // A region already travelled asks no question, so no Yes is tapped. The stage list takes over
  // between 1.35 and 1.45 seconds.
  Run("tap " + At("Africa") + "\nframes 1\nwait 1.35\n");
  EXPECT_TRUE(View().IsShow());
  Run("wait 0.1\n");
  EXPECT_FALSE(View().IsShow());
  EXPECT_EQ(StoredState("Africa"), MapRegion::TRAVELING);
  EXPECT_EQ(StoredState("Germany"), MapRegion::TRAVELOK) << "one journey at a time";
}

TEST_F(MapScriptTest, ALaterStartFliesToTheJourneyAfterTheStartTap) {
  // Set before the restart, so the state checked below has to survive a new start of the scene.
  Control().SetRegionStateAsTraveling("France", MapRegion::FIRSTTRAVEL);
  Restart();
  Start();
  EXPECT_EQ(Marker("France").CurrentState(), MapRegion::TRAVELING);
  EXPECT_NE(Marker("France").TravelingTweenId(), -1) << "the journey hops";
  Run("wait 0.55\n");
  EXPECT_NEAR(MapScale().x, 3, 1e-5f);
  Vec2 m = Marker("France").GetComponent<RectTransform>()->AnchoredPosition();
  // At scale 3 a marker at m lies 3m from the map's origin, so the map must move by -3m to centre
  // it: a marker at (100, -50) puts the map at (-300, 150).
  EXPECT_NEAR(MapRect().AnchoredPosition().x, -3 * m.x, 0.01f);
  EXPECT_NEAR(MapRect().AnchoredPosition().y, -3 * m.y, 0.01f);
}

}  // namespace
