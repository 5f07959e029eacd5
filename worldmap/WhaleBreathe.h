// The whale's spout: now and then it rises 38 units with ease-in-back and
// drops back to where it started; never two at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

class WhaleBreathe : public engine::Component {
 public:
  enum AnimState { STOP = 0, ANIMATING = 1 };

  AnimState AnimationState() const { return _animState; }
  // One spout, only while none runs.
  void Spout();

 protected:
  void OnEnable() override;

 private:
  engine::Routine Loop();

  float _limitY = 38;
  AnimState _animState = STOP;
};
