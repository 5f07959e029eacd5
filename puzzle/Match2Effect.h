// The double-match effect: two blocks brought home by one exchange.
#pragma once

#include "puzzle/EffectObject.h"

class Match2Effect : public EffectObject {
 public:
  void Match2EffectActiveOff() { ActiveOff(); }
};
