// A small globe of the globe variant in the real game scene: the globe
// ("Earth", with a hit area) and three markers on it with hit areas of
// their own, a travel question, and the controller.
#pragma once

#include <string>

#include "engine/core/Vector.h"
#include "tests/support/GameFixture.h"

class Region;
class RegionControl;

namespace testing_support {

class GlobeFixture : public GameFixture {
 public:
  void SetUp() override;

  // A marker at a world point (z: its depth, smaller is nearer the camera).
  Region* AddRegion(const std::string& name, engine::Vec3 world);
  // A world point in screen pixels.
  engine::Vec2 OnScreen(engine::Vec3 world);
  void Tap(engine::Vec2 screen);

  engine::GameObject* earth = nullptr;
  engine::GameObject* markers = nullptr;
  RegionControl* control = nullptr;
};

}  // namespace testing_support
