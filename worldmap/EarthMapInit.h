// The title drift: while the title is shown, the map picture slides slowly
// from side to side behind it. The start tap cancels both tweens by id.
#pragma once

#include "engine/core/Component.h"

class EarthMapInit : public engine::Component {
 public:
  int EarthMapAnimTweenId1() const { return _tweenId1; }
  int EarthMapAnimTweenId2() const { return _tweenId2; }

 protected:
  void Start() override;

 private:
  int _tweenId1 = -1;
  int _tweenId2 = -1;
};
