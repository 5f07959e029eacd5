// The real game scene on its map screen: the title, the start tap, and the
// map's parts by name, for the tests of the world map.
#pragma once

#include <string>

#include "engine/core/Vector.h"
#include "tests/support/GameFixture.h"

namespace engine {
class RectTransform;
}

class CategoryView;
class EarthMapControl;
class MapRegion;

namespace testing_support {

class MapFixture : public GameFixture {
 public:
  CategoryView& View();
  EarthMapControl& Control();
  engine::RectTransform& MapRect();
  engine::Vec3 MapScale();
  MapRegion& Marker(const std::string& name);
  // The centre of a marker's picture in screen pixels.
  engine::Vec2 MarkerOnScreen(const std::string& name);
  // The start tap, and the half second the title takes to the corner.
  void StartMap();
  // Into a region's stage list as a player goes: the start tap when the
  // title shows, a drag that brings the marker near the middle, a tap on it
  // and, for a first journey, Yes.
  void EnterRegion(const std::string& name);
  // The travel state the store holds, read back from the stored text.
  int StoredState(const std::string& name);
};

}  // namespace testing_support
