// The miss effect object; like the double-match effect, its animation ends
// by deactivating its own object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class MissMatchEffect : public engine::Component {
 public:
  void MissMatchEffectActiveOff() { GetGameObject().SetActive(false); }
};
