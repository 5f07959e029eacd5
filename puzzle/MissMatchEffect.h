// The miss effect: an exchange that brought no block home.
#pragma once

#include "puzzle/EffectObject.h"

class MissMatchEffect : public EffectObject {
 public:
  void MissMatchEffectActiveOff() { ActiveOff(); }
};
