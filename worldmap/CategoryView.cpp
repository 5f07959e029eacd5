#include "worldmap/CategoryView.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "progress/RegionClearStageData.h"
#include "shell/ViewController.h"
#include "worldmap/MapRegion.h"

void CategoryView::Awake() {
  std::vector<MapRegion*> markers;
  if (sRegionObjects) markers = sRegionObjects->GetComponentsInChildren<MapRegion>(true);
  bool stored = RegionClearStageData::IsSaveClearRegionStageDatas();
  if (stored) RegionClearStageData::LoadDatas();
  for (MapRegion* region : markers) {
    try {
      if (stored) {
        RegionClearStageData::InitRegion({region});
      } else {
        RegionClearStageData::SaveRegionInitData(region->RegionName(), false);
      }
      _regionCells.push_back(region);
    } catch (const std::exception& e) {
      // A region whose stage table cannot be read cannot be played; the
      // others can, and nothing stored is lost.
      engine::Log::Error("the region " + region->RegionName() + " is left off the map: " + e.what());
      region->GetGameObject().SetActive(false);
    }
  }
  if (!stored) RegionClearStageData::SaveDataToDisk();
}

void CategoryView::OnEnable() {
  if (sPictureBoard) sPictureBoard->SetActive(false);
  if (sBoard) sBoard->SetActive(false);
  for (MapRegion* region : _regionCells)
    region->CurrentState(static_cast<MapRegion::TravelState>(RegionClearStageData::GetRegionState(region->RegionName())));
  if (objAllClear) objAllClear->SetActive(false);
}

bool CategoryView::IsShow() const { return GetGameObject().ActiveSelf(); }

void CategoryView::SetShowOrHide(bool onoff) {
  if (objAllClear) objAllClear->SetActive(false);
  GetGameObject().SetActive(onoff);
}

void CategoryView::SetScore(int score) {
  if (sScoreText) sScoreText->Content(std::to_string(score));
}

void CategoryView::SetZoomInOutOff() {
  if (sZoomObject) sZoomObject->SetActive(false);
}

void CategoryView::ShowAllClear() {
  if (objAllClear) objAllClear->SetActive(true);
}

void CategoryView::EnterRegion(MapRegion& region) {
  const std::string& name = region.RegionName();
  auto state = static_cast<MapRegion::TravelState>(RegionClearStageData::GetRegionState(name));
  if (state != MapRegion::TRAVELING && state != MapRegion::TRAVELCOMPLETE) {
    // One journey at a time: the one before becomes a region travelled before.
    for (MapRegion* other : _regionCells)
      if (RegionClearStageData::GetRegionState(other->RegionName()) == MapRegion::TRAVELING)
        RegionClearStageData::SetRegionStateNotSave(other->RegionName(), MapRegion::TRAVELOK);
    RegionClearStageData::SetRegionStateNotSave(name, MapRegion::TRAVELING);
    RegionClearStageData::SetRegionStateAllSave();
  }
  if (!sViewController) return;
  sViewController->ShowCategoryView(false);
  sViewController->ShowStageView(true);
  sViewController->MakeStageCellList(name, RegionClearStageData::GetCategoryStageTotalCount(name));
}
