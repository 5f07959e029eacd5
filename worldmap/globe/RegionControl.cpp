/*
 * Finds the region under a single new touch and starts the turn its travel state calls for; it
 * also changes and stores the regions' states as journeys open, begin and end. Changes that span
 * the regions set the markers first, then write every record from them with one save.
 */
#include "worldmap/globe/RegionControl.h"

#include <limits>

#include "engine/Engine.h"
#include "engine/input/HitArea.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Text.h"
#include "records/RegionClearStageData.h"
#include "worldmap/globe/Region.h"

using namespace engine;

std::string RegionControl::TravelOkPopUpText() const {
  return sTravelOkPopUpText ? sTravelOkPopUpText->Content() : std::string();
}

void RegionControl::TravelOkPopUpText(const std::string& text) {
  if (sTravelOkPopUpText) sTravelOkPopUpText->Content(text);
}

void RegionControl::Awake() { FillRegions(); }

void RegionControl::FillRegions() {
  // Fills only an empty list, so Awake and allRegionsSelectOk can call it in either order.
  if (_regions.empty() && sRegionObjects) _regions = sRegionObjects->GetComponentsInChildren<Region>(true);
}

Region* RegionControl::PickRegion(Vec2 screen) const {
  Region* nearest = nullptr;
  float z = std::numeric_limits<float>::infinity();
  for (GameObject* hit : HitArea::RaycastAll(GetGameObject().GetScene(), GetEngine().MainCamera(), screen)) {
    if (!hit->CompareTag("Region")) continue;
    auto* region = hit->GetComponent<Region>();
    float hz = hit->GetTransform().Position().z;
    // The smallest z wins: of hits at -12 and -15 the one at -15 is taken, and on a tie the first
    // stays.
    if (region && hz < z) {
      z = hz;
      nearest = region;
    }
  }
  return nearest;
}

void RegionControl::Update() {
  Input& input = GetEngine().GetInput();
  // Acts only in the frame a lone finger lands; holding or moving it starts nothing more.
  if (input.TouchCount() != 1 || input.GetTouch(0).phase != TouchPhase::Began) return;
  Region* target = PickRegion(input.GetTouch(0).position);
  _target = target;
  if (!target) return;
  switch (target->CurrentState()) {
    case Region::NOTTRAVEL: target->RotateOrigin(); break;
    case Region::TRAVELOK: target->RotateOriginShowPopUp([this] { ShowTravelOkPopUp(); }, *this); break;
    case Region::TRAVELING:
    case Region::TRAVELCOMPLETE: target->RotateOriginToStageView(); break;
  }
}

void RegionControl::ShowTravelOkPopUp() {
  if (sTravelOkPopUp) sTravelOkPopUp->SetActive(true);
}

void RegionControl::UnShowTravelOkPopUp() {
  if (sTravelOkPopUp) sTravelOkPopUp->SetActive(false);
}

void RegionControl::WriteAllAndSave() {
  for (Region* region : _regions)
    RegionClearStageData::SetRegionStateNotSave(region->RegionName(), region->CurrentState());
  RegionClearStageData::SetRegionStateAllSave();
}

void RegionControl::LockRegionExceptParameter(const std::string& exceptRegion) {
  for (Region* region : _regions) {
    // A completed region keeps its state unless it is the named one. With A complete and B and C
    // TRAVELOK, naming B leaves A, sets B to TRAVELING and C to NOTTRAVEL.
    if (region->CurrentState() != Region::TRAVELCOMPLETE && region->RegionName() != exceptRegion)
      region->CurrentState(Region::NOTTRAVEL);
    else if (region->RegionName() == exceptRegion)
      region->CurrentState(Region::TRAVELING);
  }
  WriteAllAndSave();
}

void RegionControl::allRegionsSelectOk() {
  FillRegions();
  for (Region* region : _regions)
    if (region->CurrentState() == Region::NOTTRAVEL) region->CurrentState(Region::TRAVELOK);
  WriteAllAndSave();
}

void RegionControl::SetClearRegionAfterSelectAllRegion(const std::string& clearRegionName) {
  for (Region* region : _regions) {
    // The named region is completed whatever its state was; of the others only those at NOTTRAVEL
    // open, so one at TRAVELING goes on.
    if (region->RegionName() == clearRegionName)
      region->CurrentState(Region::TRAVELCOMPLETE);
    else if (region->CurrentState() == Region::NOTTRAVEL)
      region->CurrentState(Region::TRAVELOK);
  }
  WriteAllAndSave();
}

void RegionControl::LockRegion(const std::string& exceptRegion) {
  for (Region* region : _regions) {
    // Here the named region is the one locked; the search ends at the first match and only that
    // record is written.
    if (region->RegionName() != exceptRegion) continue;
    region->CurrentState(Region::NOTTRAVEL);
    RegionClearStageData::SetRegionStateAfterSave(region->RegionName(), Region::NOTTRAVEL);
    return;
  }
}

void RegionControl::RotateEarth(Vec3 to) {
  if (!sEarth) return;
  GameObject* earth = sEarth;
  // Back to normal size at once; the turn ends 5 s later, after its 1 s delay, and the zoom to
  // SCALEUP takes 1 s more.
  earth->GetTransform().LocalScale({1, 1, 1});
  (void)GetEngine()
      .Tweens()
      .Screen()
      .Value(
          earth, earth->GetTransform().LocalEulerAngles(), to,
          [earth](Vec3 angles) { earth->GetTransform().LocalEulerAngles(angles); }, 4.0f)
      .Delay(1.0f)
      .Ease(Ease::InOutQuart)
      .OnComplete([this, earth] {
        (void)GetEngine().Tweens().Screen().Scale(earth, SCALEUP, 1.0f).Ease(Ease::InOutBack).Start();
      })
      .Start();
}

void RegionControl::ScaleEarth(Vec3 scale) {
  if (sEarth) sEarth->GetTransform().LocalScale(scale);
}
