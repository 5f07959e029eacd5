// The holder of the reference picture. While the player holds a finger on
// it, it is shown large in the middle of the screen, above every board
// block; letting go puts it back where the board had put it.
#pragma once

#include "engine/core/Component.h"

class PictureBoard : public engine::Component {
 public:
  void OnPointEnter();
  void OnPointExit();
  bool IsEnlarged() const { return _enlarged; }

 protected:
  // A press inside the picture's frame enlarges it until the finger lifts.
  void Update() override;

 private:
  bool ContainsScreenPoint(engine::Vec2 screen) const;
  void RaiseBlocks(int raise);
  bool _enlarged = false;
  engine::Vec3 _restPosition;
  engine::Vec3 _restScale{1, 1, 1};
};
