/*
 * Empties both buttons' handlers before a region adds its own.
 */
#include "worldmap/TravelPopUp.h"

#include "engine/ui/Button.h"

void TravelPopUp::ButtonEventRemoveAllListener() {
  if (sYesButton) sYesButton->RemoveAllListeners();
  if (sNoButton) sNoButton->RemoveAllListeners();
}
