// A region's travel state, as the region records store it and the map's
// markers show it.
#pragma once

#include <cstdint>

// The values are stored in the region records, so they never change.
enum TravelState : int32_t {
  NOTTRAVEL = 0,       // closed to travel
  FIRSTTRAVEL = 1,     // never travelled, may be chosen
  TRAVELOK = 2,        // travelled before, may be chosen again
  TRAVELING = 3,       // the current journey (at most one region)
  TRAVELCOMPLETE = 4,  // every stage cleared
};
