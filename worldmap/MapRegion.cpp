#include "worldmap/MapRegion.h"

void MapRegion::CurrentState(TravelState value) { _currentState = value; }
