#include "tests/support/MapFixture.h"

#include <stdexcept>

#include "engine/ui/RectTransform.h"
#include "progress/RegionClearStageData.h"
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
  throw std::runtime_error("the map has no marker " + name);
}

engine::Vec2 MapFixture::MarkerOnScreen(const std::string& name) {
  return Marker(name).sStateImage->GetComponent<engine::RectTransform>()->ScreenRect().Center();
}

void MapFixture::StartMap() {
  View().OnClickTapToStartButton();
  Step(0.6);
}

int MapFixture::StoredState(const std::string& name) {
  RegionClearStageData::LoadDatas();
  return RegionClearStageData::GetRegionState(name);
}

}  // namespace testing_support
