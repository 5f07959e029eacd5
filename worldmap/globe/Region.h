// A piece of the 3D map kept for the phone build: tested, but not placed in a scene.
// A region marker of the globe variant of the map: a sprite on a turning
// globe. Its hit area works only while it is on the side of the globe that
// faces the camera (world z below -11). A tap on it, found by the globe's
// controller, turns the globe until the region faces the player; then the
// region answers by its travel state. Its own states number differently
// from the flat map's but share the progress records' field.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/resources/Sprite.h"
#include "navigation/ScreenNavigation.h"

namespace engine {
class Text;
}

class RegionControl;

class Region : public engine::Component {
 public:
  enum TravelState : int32_t { NOTTRAVEL = 0, TRAVELOK = 1, TRAVELING = 2, TRAVELCOMPLETE = 3 };

  static constexpr engine::Vec3 SCALEUP{2.5f, 2.5f, 2.5f};
  static constexpr engine::Vec3 SCALEDOWN{1, 1, 1};
  // Nearer the camera than this, the marker is on the globe's front.
  static constexpr float ZVISIBLEVALUE = -11;

  // Set in the scene.
  std::string sCountryName;
  std::string sRegionName;
  ScreenNavigation* sViewController = nullptr;
  int sTotalStageCount = 0;
  // The globe's angles (degrees) that bring this region to the front.
  engine::Vec3 sRotateEarthValue;
  RegionControl* sRegionControl = nullptr;
  engine::GameObject* sEarth = nullptr;
  std::vector<std::shared_ptr<engine::Sprite>> sStateImages;
  engine::GameObject* sStateImage = nullptr;
  engine::Text* sRegionText = nullptr;

  const std::string& RegionName() const { return sRegionName; }
  const std::string& CountryName() const { return sCountryName; }
  int TotalStageCount() const { return sTotalStageCount; }
  engine::Vec3 RotateValue() const { return sRotateEarthValue; }
  int ClearStageNum() const { return _clearStageNum; }
  void ClearStageNum(int value) { _clearStageNum = value; }
  TravelState CurrentState() const { return _currentState; }
  // Shows the state's picture and keeps the state.
  void CurrentState(TravelState value);

  // The globe turns to the region, then zooms in on it.
  void RotateOrigin();
  // The globe turns to the region, then its stage list opens.
  void RotateOriginToStageView();
  // Sets up the travel question for this region, turns the globe, then
  // calls callfunc (which shows the question).
  void RotateOriginShowPopUp(std::function<void()> callfunc, RegionControl& rct);
  void ScaleInEarth();
  void ScaleOutEarth();
  void GotoStageView();
  void OnClickCategoryCell() { ScaleOutEarth(); }

 protected:
  void Start() override;
  void Update() override;

 private:
  // Turns the globe to this region's angles, then runs next.
  void Rotation(std::function<void()> next);

  TravelState _currentState = NOTTRAVEL;
  int _clearStageNum = 0;
};
