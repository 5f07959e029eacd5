// The frame clock: game time advances by the dt each frame is given, and a
// fixed step of 0.02 s runs as often as the time passed asks for.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  // At most this many fixed steps per frame, so a long stall does not make
  // the next frames spend all their time catching up.
  static constexpr int kMaxFixedStepsPerFrame = 10;

  // Seconds since the last frame; the fixed step's length inside FixedUpdate.
  float DeltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
  float FixedDeltaTime() const { return kFixedDeltaTime; }
  // Game time at the start of the current frame, in seconds.
  double Now() const { return now_; }
  uint64_t FrameCount() const { return frame_; }

  // Engine side: starts a frame and hands out its fixed steps.
  // A frame time that is negative or not a finite number counts as zero.
  void BeginFrame(float dt) {
    deltaTime_ = std::isfinite(dt) && dt > 0 ? dt : 0;
    now_ += deltaTime_;
    ++frame_;
    fixedBacklog_ += deltaTime_;
  }
  // True while another fixed step is due in this frame.
  bool NextFixedStep() {
    // A frame of exactly 0.02 s must give one step despite float rounding.
    if (fixedBacklog_ + 1e-6 < kFixedDeltaTime || fixedStepsThisFrame_ >= kMaxFixedStepsPerFrame) {
      if (fixedStepsThisFrame_ >= kMaxFixedStepsPerFrame) fixedBacklog_ = 0;
      fixedStepsThisFrame_ = 0;
      inFixedStep_ = false;
      return false;
    }
    fixedBacklog_ -= kFixedDeltaTime;
    if (fixedBacklog_ < 0) fixedBacklog_ = 0;
    ++fixedStepsThisFrame_;
    inFixedStep_ = true;
    return true;
  }

 private:
  float deltaTime_ = 0;
  double now_ = 0;
  uint64_t frame_ = 0;
  double fixedBacklog_ = 0;
  int fixedStepsThisFrame_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine
