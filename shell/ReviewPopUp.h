// Asks for a store review after a stage clear. Writing one ends the
// prompts for good; "later" lets them come back.
#pragma once

#include "engine/core/Component.h"

class ReviewPopUp : public engine::Component {
 public:
  void OpenReviewPopUp();
  // Opens the game's store page (an address the build sets) and stops the prompts.
  void OnClickWriteReviewButton();
  void OnClickLatterButton();
};
