/*
 * Plays the world map as a player would. The lookups fetch the map's parts from the scene on each
 * call, and StartMap and EnterRegion build on them with clicks and injected touches. Frames are
 * run between the inputs so that the scene can react before the next position is read.
 */
#include "tests/support/MapFixture.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/device/Platform.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "records/RegionClearStageData.h"
#include "worldmap/CategoryView.h"
#include "worldmap/EarthMapControl.h"
#include "worldmap/MapRegion.h"

namespace testing_support {

CategoryView& MapFixture::View() { return *GetScene().FindObjectOfType<CategoryView>(true); }

EarthMapControl& MapFixture::Control() { return *View().sEarthMap; }

engine::RectTransform& MapFixture::MapRect() { return *Control().GetComponent<engine::RectTransform>(); }

engine::Vec3 MapFixture::MapScale() { return Control().GetTransform().LocalScale(); }

MapRegion& MapFixture::Marker(const std::string& name) {
  for (MapRegion* region : View().RegionCells())
    if (region->RegionName() == name) return *region;
  // Throwing names the missing marker, where a null reference would crash the test.
  throw std::runtime_error("the map has no marker " + name);
}

engine::Vec2 MapFixture::MarkerOnScreen(const std::string& name) {
  return Marker(name).sStateImage->GetComponent<engine::RectTransform>()->ScreenRect().Center();
}

void MapFixture::StartMap() {
  View().OnClickTapToStartButton();
  Step(0.6);
}

void MapFixture::EnterRegion(const std::string& name) {
  if (!View().MapStarted()) {
    Click("Canvas/CategoryView/StartButton");
    Step(0.6);
  }
  engine::Input& input = GetEngine().GetInput();
  engine::Vec2 screen = GetEngine().GetPlatform().ScreenSize();
  engine::Vec2 middle = screen * 0.5f;
  // The drag starts on open map below the score bar and moves the marker's way.
  engine::Vec2 d = middle - MarkerOnScreen(name);
  // Starting on the side the drag leads away from gives it room. On a screen 720 wide, a marker at
  // x 500 gives d.x = -140, so the drag runs from 648 to 508.
  engine::Vec2 from{d.x > 0 ? screen.x * 0.1f : screen.x * 0.9f, d.y > 0 ? screen.y * 0.2f : screen.y * 0.9f};
  input.InjectDown(0, from);
  Frames(1);
  for (int step = 1; step <= 10; ++step) {
    input.InjectMove(0, from + d * (step / 10.0f));
    Frames(1);
  }
  input.InjectUp(0, from + d);
  Frames(2);
  // Read before the tap, which may change the state; it decides both the wait and whether Yes is
  // clicked.
  bool firstJourney = Marker(name).CurrentState() == MapRegion::FIRSTTRAVEL;
  // The position is asked for again because the drag has moved the map, perhaps not all the way to
  // the middle.
  input.InjectDown(0, MarkerOnScreen(name));
  input.InjectUp(0, MarkerOnScreen(name));
  Frames(2);
  Step(firstJourney ? 2.1 : 1.5);
  if (firstJourney) {
    Click("Canvas/CategoryView/TravelPopUp/Panel/YesButton");
    Frames(2);
  }
}

int MapFixture::StoredState(const std::string& name) {
  RegionClearStageData::LoadDatas();
  return RegionClearStageData::GetRegionState(name);
}

}  // namespace testing_support
