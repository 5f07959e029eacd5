/*
 * Adds up fixed steps between StartTime and StopTime; a stopped count stays until the next start.
 */
#include "puzzle/PlayTime.h"

#include <cmath>

#include "engine/Engine.h"

void PlayTime::StartTime() {
  _isLoopTime = true;
  RecordTime = 0;
  Enabled(true);
}

void PlayTime::StopTime() {
  _isLoopTime = false;
  Enabled(false);
}

// A stopped count of 12.9 answers 12.
float PlayTime::GetTime() const { return _isLoopTime ? 0.0f : std::trunc(RecordTime); }

void PlayTime::FixedUpdate() {
  if (_isLoopTime) RecordTime += GetEngine().GetTime().FixedDeltaTime();
}
