#include "engine/routine/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  // A routine that throws ends there; the game goes on.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("a routine stopped with an error: ") + e.what());
  } catch (...) {
    Log::Error("a routine stopped with an unknown error");
  }
}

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

void Wait::await_suspend(Routine::Handle handle) const {
  RoutineEntry& entry = RoutineScheduler::EntryOf(handle);
  entry.wait = RoutineEntry::WaitKind::Time;
  entry.wakeTime = entry.scheduler->Now() + seconds;
  entry.wakeFrame = entry.scheduler->Frame() + 1;
}

void NextFrame::await_suspend(Routine::Handle handle) const {
  RoutineEntry& entry = RoutineScheduler::EntryOf(handle);
  entry.wait = RoutineEntry::WaitKind::Frame;
  entry.wakeFrame = entry.scheduler->Frame() + 1;
}

void WaitUntil::await_suspend(Routine::Handle handle) {
  RoutineEntry& entry = RoutineScheduler::EntryOf(handle);
  entry.wait = RoutineEntry::WaitKind::Until;
  entry.until = std::move(predicate);
  entry.wakeFrame = entry.scheduler->Frame() + 1;
}

}  // namespace engine
