// The travel question before a region's first journey: Yes and No. The
// region that opens it sets the buttons' handlers, replacing whatever the
// region before had set.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Button;
}

class TravelPopUp : public engine::Component {
 public:
  // Set in the scene.
  engine::Button* sYesButton = nullptr;
  engine::Button* sNoButton = nullptr;

  void ButtonEventRemoveAllListener();
};
