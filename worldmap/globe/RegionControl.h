// A piece of the 3D map kept for the phone build: tested, but not placed in a scene.
// The globe variant's controller: a tap picks the globe marker nearest the
// camera under the finger and lets it answer by its state; it also holds
// the travel question and the operations that change every marker's state.
// It has no input lock: a tap during a turn starts another turn.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Tracked.h"
#include "engine/core/Vector.h"

namespace engine {
class Text;
}

class Region;

class RegionControl : public engine::Component {
 public:
  static constexpr engine::Vec3 SCALEUP{2.5f, 2.5f, 2.5f};
  static constexpr engine::Vec3 SCALEDOWN{1, 1, 1};

  // Set in the scene.
  engine::GameObject* sRegionObjects = nullptr;
  engine::GameObject* sEarth = nullptr;
  engine::GameObject* sTravelOkPopUp = nullptr;
  engine::Text* sTravelOkPopUpText = nullptr;

  engine::GameObject* TravelOkPopUp() const { return sTravelOkPopUp; }
  std::string TravelOkPopUpText() const;
  void TravelOkPopUpText(const std::string& text);
  const std::vector<Region*>& Regions() const { return _regions; }
  Region* Target() const { return _target.Get(); }

  // The globe marker nearest the camera under the screen point, if any.
  Region* PickRegion(engine::Vec2 screen) const;
  void ShowTravelOkPopUp();
  void UnShowTravelOkPopUp();
  void LockRegionExceptParameter(const std::string& exceptRegion);
  void allRegionsSelectOk();
  void SetClearRegionAfterSelectAllRegion(const std::string& clearRegionName);
  void LockRegion(const std::string& exceptRegion);
  // Back to full size, then after a second a slow turn to `to`, then a zoom.
  void RotateEarth(engine::Vec3 to);
  void ScaleEarth(engine::Vec3 scale);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void FillRegions();
  // Writes every marker's state to the store without saving, then saves.
  void WriteAllAndSave();

  std::vector<Region*> _regions;
  engine::ObjectRef<Region> _target;
};
