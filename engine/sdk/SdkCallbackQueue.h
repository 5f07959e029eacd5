// Notifications of the platform services, held back to a later frame: a
// service never calls the game from inside the call the game made, so the
// game's own code after Show or Load always runs first, as it does with a
// real SDK whose answers arrive from elsewhere.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Time;

class SdkCallbackQueue {
 public:
  explicit SdkCallbackQueue(const Time& time) : time_(time) {}

  // Runs fn in the SDK step of the next frame (or a later one). A sender
  // that may go away first names itself, so that Cancel can drop its calls.
  void Post(std::function<void()> fn, const void* sender = nullptr);
  // Drops the calls of a sender that goes away before they run.
  void Cancel(const void* sender);
  // Engine side: runs, in order, every call posted before this frame.
  void Deliver();

 private:
  struct Call {
    uint64_t frame;
    const void* sender;
    std::function<void()> fn;
  };
  const Time& time_;
  std::vector<Call> calls_;
};

}  // namespace engine
