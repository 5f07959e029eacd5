// An effect object over the board: its animation "Play" starts each time the
// object is activated and ends by deactivating the object again, so it is
// ready for the next time.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class EffectObject : public engine::Component {
 protected:
  void OnEnable() override {
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("Play");
  }
  void ActiveOff() { GetGameObject().SetActive(false); }
};
