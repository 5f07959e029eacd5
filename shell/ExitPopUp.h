// The quit question on the map, with links to the maker's other games.
#pragma once

#include "engine/core/Component.h"

class ExitPopUp : public engine::Component {
 public:
  static constexpr int kOtherGameCount = 4;

  void OnClickYesButton();
  void OnClickNoButton();
  // Opens the store page of the maker's other game `index` (0 to 3), an
  // address the build sets, through the device's safe opener.
  void OnClickOtherGameButton(int index);
};
