// A whale that now and then swims across the sea from one limit to the
// other, mirrored to face the way it goes; a crossing always completes.
#pragma once

#include "engine/core/Component.h"

class Whale : public engine::Component {
 public:
  enum AnimState { STOP = 0, LEFTMOVING = 1, LEFTMOVESTOP = 2, RIGHTMOVING = 3, RIGHTMOVESTOP = 4 };
  enum State { APPEAR = 0, NOTAPPEAR = 1 };

  static constexpr float LIMIT_TIME = 5;
  static constexpr float LIMIT_DISTANCE = 80;

  // Set in the scene.
  engine::GameObject* sWhaleImage = nullptr;
  engine::GameObject* sWaterImage = nullptr;
  engine::GameObject* sLeftLimitXObject = nullptr;
  engine::GameObject* sRightLimitXObject = nullptr;

  State state() const { return _state; }
  // APPEAR shows the whale and its water ring, NOTAPPEAR hides both.
  void state(State value);
  AnimState AnimationState() const { return _animState; }
  // Sets off on the next crossing: left after the last one went right, and so on.
  void PlayNextCrossing();

 protected:
  void OnEnable() override;

 private:
  engine::Routine Loop();
  void Swim(engine::GameObject* limit, float facing, AnimState moving, AnimState stopped);

  AnimState _animState = LEFTMOVESTOP;
  State _state = NOTAPPEAR;
};
