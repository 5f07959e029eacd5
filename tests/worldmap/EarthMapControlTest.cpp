/*
 * Drives the map with injected fingers and direct calls, and checks zooming, panning, the blocking
 * of touches and the changes of region state. Gestures go through the engine's input and need
 * frames to take effect, while zoom steps and state operations are called on the control and
 * checked at once. The picture's edges, computed from its position, pivot and scale, serve as the
 * measure of whether the view moved. Region states are compared both on the markers and in the
 * store, which must agree.
 */
#include "worldmap/EarthMapControl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "records/GameDefine.h"
#include "records/RegionClearStageData.h"
#include "shell/ExitPopUp.h"
#include "shell/OptionPopUp.h"
#include "shell/ViewController.h"
#include "tests/support/MapFixture.h"
#include "worldmap/CategoryView.h"
#include "worldmap/MapRegion.h"

using namespace engine;

namespace {

class EarthMapControlTest : public testing_support::MapFixture {
 public:
  // The map is started here, after the fixture has built the scene, so every test begins with a
  // map that takes input.
  void SetUp() override {
    MapFixture::SetUp();
    StartMap();
  }
  // Two fingers about a point whose distance changes by delta pixels in one frame.
  void Pinch(Vec2 centre, float delta) {
    // The fingers start 200 pixels apart and end 200 + delta apart, half of the change on each
    // side, so the centre stays put. The frame between press and move gives the control a first
    // distance to measure the change against.
    Input& input = GetEngine().GetInput();
    input.InjectDown(1, centre - Vec2{100, 0});
    input.InjectDown(2, centre + Vec2{100, 0});
    Frames(1);
    input.InjectMove(1, centre - Vec2{100 + delta / 2, 0});
    input.InjectMove(2, centre + Vec2{100 + delta / 2, 0});
    Frames(1);
    input.InjectUp(1, centre - Vec2{100 + delta / 2, 0});
    input.InjectUp(2, centre + Vec2{100 + delta / 2, 0});
    Frames(2);
  }
  void Drag(Vec2 from, Vec2 to) {
    Input& input = GetEngine().GetInput();
    input.InjectDown(0, from);
    // Without this frame the press and the move would arrive together, and there would be no
    // earlier position to drag from.
    Frames(1);
    input.InjectMove(0, to);
    Frames(1);
    input.InjectUp(0, to);
    Frames(2);
  }
  // Writes the scale directly, past the limits that the zoom steps keep, so a test can start from
  // any value.
  void SetScale(float s) { Control().GetTransform().LocalScale({s, s, s}); }
  // The picture's edges relative to the screen's centre, in map units.
  Rect Edges() {
    RectTransform& r = MapRect();
    Vec2 a = r.AnchoredPosition(), p = r.Pivot();
    Rect local = r.LocalRect();
    Vec3 s = MapScale();
    // The anchored position is where the pivot lies, so the left edge is the pivot's share of the
    // scaled width further left. With x = 100, pivot 0.5, scale 2 and width 1000 it is 100 - 1000
    // = -900.
    float left = a.x - p.x * s.x * local.width, bottom = a.y - p.y * s.y * local.height;
    return {left, bottom, s.x * local.width, s.y * local.height};
  }
};

TEST_F(EarthMapControlTest, FingersMovingApartOrTogetherByMoreThanTwoPixelsZoomOneStep) {
  // A change of 2 is still too small and 3 is enough. A change of 40 also gives 1.6, because the
  // size of the movement does not multiply the step.
  const struct { float delta, scale; } cases[] = {{3, 1.6f}, {2, 1.5f}, {-2, 1.5f}, {40, 1.6f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delta);
    SetScale(1.5f);
    Pinch({360, 640}, c.delta);
    EXPECT_NEAR(MapScale().x, c.scale, 1e-5f);
    EXPECT_NEAR(MapScale().y, c.scale, 1e-5f);
  }
  SetScale(2);
  Pinch({360, 640}, -3);
  EXPECT_NEAR(MapScale().x, 1.9f, 1e-5f);
  // Outside the limits (only ever set from outside) a pinch is ignored.
  SetScale(3.2f);
  Pinch({360, 640}, -30);
  EXPECT_NEAR(MapScale().x, 3.2f, 1e-5f);
  ASSERT_NE(Control().sTestTextUI, nullptr);
  const std::string& log = Control().sTestTextUI->Content();
  // The pinch of -3 made at scale 2 must have left its line in the log, which shows that the next
  // check looks at a text that is really written.
  EXPECT_NE(log.find(", touchDelta = -3\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("touchDelta = -30"), std::string::npos) << "out of range, nothing was measured";
}

TEST_F(EarthMapControlTest, ZoomStepsStopExactlyAtTheLimitsOnEveryAxis) {
  // ZoomOut raises the scale and ZoomIn lowers it, by 0.1 a step. From 2.95 a full step would give
  // 3.05, so it is cut to 3; likewise 1.55 ends at 1.5 rather than 1.45.
  SetScale(2.95f);
  Control().ZoomOut();
  EXPECT_EQ(MapScale(), Vec3(3, 3, 3));
  SetScale(1.55f);
  Control().ZoomIn();
  EXPECT_EQ(MapScale(), Vec3(1.5f, 1.5f, 1.5f));
  // Fifteen steps from the smallest scale land on the largest exactly.
  SetScale(1.5f);
  // Adding 0.1 fifteen times in floating point can drift slightly off 3, and the comparison below
  // gives no tolerance for that.
  for (int i = 0; i < 15; ++i) Control().ZoomOut();
  EXPECT_EQ(MapScale(), Vec3(3, 3, 3));
}

TEST_F(EarthMapControlTest, ZoomingOutNearAnEdgeHoldsThatEdgeOnTheScreensEdge) {
  // ScreenSize counts in hundreds of map units, so 50 times it is half the screen, the distance
  // from the centre to its edges.
  Vec2 half = Control().ScreenSize() * 50.0f;
  SetScale(2);
  Control().SetEarthMapPivotDefault();
  // The limits read on the next line have to match the scale and pivot just set, so they are
  // calculated again first.
  Control().CalcualteMovingSize();
  MapRect().AnchoredPosition({Control().LIMITLEFTX, Control().LIMITBOTTOMY});
  // The picture's left and top edges lie on the screen's left and top edges.
  Control().ZoomIn();
  Rect edges = Edges();
  EXPECT_NEAR(edges.x, -half.x, 0.01f) << "the left edge stays on the screen's";
  EXPECT_NEAR(edges.y + edges.height, half.y, 0.01f) << "the top edge stays on the screen's";
  EXPECT_NEAR(MapScale().x, 1.9f, 1e-5f);
  // Four of these steps bring 1.9 down to 1.5 and the fifth has nothing left to take away. At this
  // smallest scale the picture must still reach all four screen edges, or the background would
  // show.
  for (int i = 0; i < 5; ++i) Control().ZoomIn();
  edges = Edges();
  EXPECT_LE(edges.x, -half.x + 0.01f);
  EXPECT_GE(edges.x + edges.width, half.x - 0.01f);
  EXPECT_LE(edges.y, -half.y + 0.01f);
  EXPECT_GE(edges.y + edges.height, half.y - 0.01f);
}

TEST_F(EarthMapControlTest, ThePivotMovesWithoutMovingThePicture) {
  SetScale(2.3f);
  MapRect().AnchoredPosition({-120, 85});
  Rect before = Edges();
  // Moving the anchored x from -120 to 40 would shift the picture by 160 units, so the pivot has
  // to grow by 160 / (2.3 * width) to cancel it. The y axis works the same way with its own
  // numbers.
  Control().CalibrateCurrentWorldZeroBaseImagePivot({40, -30});
  Rect calibrated = Edges();
  EXPECT_EQ(MapRect().AnchoredPosition(), Vec2(40, -30));
  Control().SetEarthMapPivotDefault();
  Rect centred = Edges();
  EXPECT_EQ(MapRect().Pivot(), Vec2(0.5f, 0.5f));
  for (const Rect& r : {calibrated, centred}) {
    EXPECT_NEAR(r.x, before.x, 0.01f);
    EXPECT_NEAR(r.y, before.y, 0.01f);
  }
}

TEST_F(EarthMapControlTest, TheFirstZoomClearsTheFirstStartFlagAndLaterOnesLeaveItAlone) {
  ASSERT_TRUE(GameDefine::FIRSTSTARTINFOOPEN());
  ASSERT_TRUE(View().sZoomObject->ActiveSelf());
  Control().ZoomOut();
  EXPECT_FALSE(GameDefine::FIRSTSTARTINFOOPEN());
  EXPECT_FALSE(View().sZoomObject->ActiveSelf());
  // The hint is shown again by hand. The flag is already cleared, so the next step has no reason
  // to hide it.
  View().sZoomObject->SetActive(true);
  Control().ZoomIn();
  EXPECT_TRUE(View().sZoomObject->ActiveSelf()) << "only the first step hides the hint";
}

TEST_F(EarthMapControlTest, TouchesAreIgnoredWhileAPopUpIsOpenOrARegionAnimates) {
  auto* controller = GetScene().FindObjectOfType<ViewController>();
  auto tapAfrica = [&] {
    // Press and release are injected without a frame between them, so the finger cannot travel and
    // the touch counts as a tap.
    GetEngine().GetInput().InjectDown(0, MarkerOnScreen("Africa"));
    GetEngine().GetInput().InjectUp(0, MarkerOnScreen("Africa"));
    Frames(3);
  };
  const struct {
    const char* name;
    std::function<void()> block, unblock;
  } cases[] = {
      {"the options pop-up", [&] { controller->sOptionPopUp->GetGameObject().SetActive(true); },
       [&] { controller->sOptionPopUp->GetGameObject().SetActive(false); }},
      {"the travel question", [&] { Control().ShowTravelOkPopUp("Asia"); }, [&] { Control().UnShowTravelOkPopUp(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.block();
    Vec2 before = MapRect().AnchoredPosition();
    Drag({300, 700}, {420, 760});
    Pinch({360, 640}, 40);
    tapAfrica();
    EXPECT_EQ(MapRect().AnchoredPosition(), before);
    EXPECT_EQ(MapScale().x, 1.5f);
    c.unblock();
    // A region's sequence ends in the travel question after about two seconds. Waiting 2.2 s would
    // therefore reveal a tap that had been taken or kept for later while the map was blocked.
    Step(2.2);
    EXPECT_FALSE(Control().TravelOkPopUp()->ActiveSelf()) << "the tap on Africa was never taken";
  }

  // While a region's sequence runs, nothing else is taken either.
  tapAfrica();
  ASSERT_FALSE(Control().IsInputOK());
  Vec3 flying = MapScale();
  Drag({300, 700}, {420, 760});
  Step(0.5);
  // By now the flight has brought the map to its place, so a change of position after the next
  // drag could come only from that drag.
  Vec2 arrived = MapRect().AnchoredPosition();
  Drag({300, 700}, {420, 760});
  EXPECT_EQ(MapRect().AnchoredPosition(), arrived);
  EXPECT_NE(flying, MapScale());
  Step(1.5);
  EXPECT_TRUE(Control().TravelOkPopUp()->ActiveSelf());
  EXPECT_TRUE(Control().IsInputOK());
}

TEST_F(EarthMapControlTest, APopUpOverTheMapKeepsItsTouchesFromTheMap) {
  auto* controller = GetScene().FindObjectOfType<ViewController>();
  controller->sExitPopUp->GetGameObject().SetActive(true);
  Vec2 before = MapRect().AnchoredPosition();
  Drag({300, 900}, {420, 960});
  Vec2 africa = MarkerOnScreen("Africa");
  GetEngine().GetInput().InjectDown(0, africa);
  GetEngine().GetInput().InjectUp(0, africa);
  Frames(3);
  EXPECT_EQ(MapRect().AnchoredPosition(), before);
  EXPECT_TRUE(Control().IsInputOK()) << "no region sequence began under the pop-up";
  controller->sExitPopUp->GetGameObject().SetActive(false);
  // The same drag as before now moves the map, which proves that the pop-up was what held it back
  // and not the choice of points.
  Drag({300, 900}, {420, 960});
  EXPECT_NE(MapRect().AnchoredPosition(), before);
}

TEST_F(EarthMapControlTest, AGraphicNamedHubBgShieldsTheMap) {
  GameObject* bar = GetScene().Find("Canvas/CategoryView/HudUI/HubBg");
  ASSERT_NE(bar, nullptr);
  Vec2 onBar = bar->GetComponent<RectTransform>()->ScreenRect().Center();
  // The map lies behind the bar, but the bar ends the search and the result is null instead of the
  // map.
  EXPECT_EQ(Control().CheckHitUITarget(onBar), nullptr);
  Vec2 before = MapRect().AnchoredPosition();
  // The finger leaves its starting point by 300 pixels, yet the map stays still because the press
  // landed on the bar.
  Drag(onBar, onBar + Vec2{80, 300});
  EXPECT_EQ(MapRect().AnchoredPosition(), before);
  GameObject* hit = Control().CheckHitUITarget(MarkerOnScreen("Africa"));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->Tag(), "Region");
  ASSERT_NE(Control().CheckHitUITarget({360, 700}), nullptr);
  EXPECT_EQ(Control().CheckHitUITarget({360, 700})->Tag(), "EarthMap");
}

TEST_F(EarthMapControlTest, RegionStateOperationsWriteTheStoreOnce) {
  using TS = MapRegion::TravelState;
  // Joins the stored states into one digit each: 0 NOTTRAVEL, 1 FIRSTTRAVEL, 2 TRAVELOK, 3
  // TRAVELING, 4 TRAVELCOMPLETE. "321" thus means that France is the journey, Germany is open
  // again and Africa is untouched.
  auto states = [&] {
    std::string out;
    for (const char* name : {"France", "Germany", "Africa"}) out += std::to_string(StoredState(name));
    return out;
  };
  // Marker and store are set together, because the loop at the end compares the two and would
  // otherwise fail on the preparation alone.
  auto set = [&](const char* name, TS state) {
    Marker(name).CurrentState(state);
    RegionClearStageData::SetRegionStateAfterSave(name, state);
  };
  const struct {
    const char* name;
    std::function<void()> prepare, act;
    std::string after;  // France, Germany, Africa
  } cases[] = {
      {"letter case does not matter when a journey starts", [&] { set("Germany", MapRegion::TRAVELING); },
       [&] { Control().SetRegionStateAsTraveling("fRANCE", MapRegion::FIRSTTRAVEL); }, "321"},
      {"the journey itself changes nothing", [&] { set("France", MapRegion::TRAVELING); },
       [&] { Control().SetRegionStateAsTraveling("France", MapRegion::TRAVELING); }, "311"},
      {"a closed region does not start a journey", [&] { set("France", MapRegion::NOTTRAVEL); },
       [&] { Control().SetRegionStateAsTraveling("France", MapRegion::NOTTRAVEL); }, "011"},
      {"completing needs the exact name", [&] { set("France", MapRegion::TRAVELING); },
       [&] { Control().SetClearRegionAfterSelectAllRegion("france"); }, "311"},
      {"completing the journey", [&] { set("France", MapRegion::TRAVELING); },
       [&] { Control().SetClearRegionAfterSelectAllRegion("France"); }, "411"},
      {"every closed region opens",
       [&] {
         set("France", MapRegion::NOTTRAVEL);
         set("Africa", MapRegion::NOTTRAVEL);
       },
       [&] { Control().allRegionsSelectOk(); }, "212"},
      {"locking all but one",
       [&] {
         set("France", MapRegion::TRAVELOK);
         set("Germany", MapRegion::TRAVELOK);
       },
       [&] { Control().LockRegionExceptParameter("Germany"); }, "031"},
      {"locking one", [] {}, [&] { Control().LockRegion("Africa"); }, "110"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from "111" so that nothing carries over from the one before; prepare then
    // changes just the regions it needs. In the case that locks all but Germany, France drops from
    // 2 to 0, Germany becomes the journey and Africa keeps its 1.
    for (const char* name : {"France", "Germany", "Africa"}) set(name, MapRegion::FIRSTTRAVEL);
    c.prepare();
    c.act();
    EXPECT_EQ(states(), c.after);
    for (const char* name : {"France", "Germany", "Africa"})
      EXPECT_EQ(static_cast<int>(Marker(name).CurrentState()), StoredState(name)) << name;
  }
}

}  // namespace
