// The double-match effect object: its animation plays when the board
// activates it and ends by calling Match2EffectActiveOff, so the object is
// ready to be activated again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Match2Effect : public engine::Component {
 public:
  void Match2EffectActiveOff() { GetGameObject().SetActive(false); }
};
