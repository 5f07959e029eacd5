// The stage timer: counts the seconds of play in fixed steps, so that the
// count does not depend on the frame rate.
#pragma once

#include "engine/core/Component.h"

class PlayTime : public engine::Component {
 public:
  float RecordTime = 0;

  // Restarts the count from 0.
  void StartTime();
  void StopTime();
  // 0 while running; otherwise the recorded time in whole seconds.
  float GetTime() const;
  bool IsRunning() const { return _isLoopTime; }

 protected:
  void FixedUpdate() override;

 private:
  bool _isLoopTime = false;
};
