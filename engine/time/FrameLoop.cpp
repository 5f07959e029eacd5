#include "engine/time/FrameLoop.h"

#include <chrono>
#include <thread>

namespace engine {

void FrameLoop::Run(Step step, std::function<void()> finish, Pace pace) {
  using Clock = std::chrono::steady_clock;
  for (;;) {
    Clock::time_point begin = Clock::now();
    if (!step()) break;
    // Vsync paces the window where it works; this caps it where it does not.
    if (double seconds = pace ? pace() : 0; seconds > 0)
      std::this_thread::sleep_until(begin + std::chrono::duration<double>(seconds));
  }
  if (finish) finish();
}

}  // namespace engine
