#include "engine/core/Routine.h"

namespace engine {

// The waits, a child's start and a throw's report act on the scheduler's
// entry of the routine, so they are written beside the scheduler
// (engine/routine/RoutineScheduler.cpp); here is only the ownership of the
// coroutine frame.

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

}  // namespace engine
