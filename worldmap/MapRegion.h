// A region marker on the world map: names the region's progress record,
// stage table and stage list, and shows the region's travel state.
// The marker's pictures and animations are added with the map screen.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

class MapRegion : public engine::Component {
 public:
  // The values are stored in the region records, so they never change.
  enum TravelState : int32_t {
    NOTTRAVEL = 0,       // closed to travel
    FIRSTTRAVEL = 1,     // never travelled, may be chosen
    TRAVELOK = 2,        // travelled before, may be chosen again
    TRAVELING = 3,       // the current journey (at most one region)
    TRAVELCOMPLETE = 4,  // every stage cleared
  };

  // Set in the scene.
  std::string sRegionName;
  int sTotalStageCount = 0;

  const std::string& RegionName() const { return sRegionName; }
  TravelState CurrentState() const { return _currentState; }
  void CurrentState(TravelState value);

 private:
  TravelState _currentState = NOTTRAVEL;
};
