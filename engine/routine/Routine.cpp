/*
 * Owns a routine's coroutine frame and turns each co_await of a wait into a condition stored in
 * the routine's scheduler entry, which the scheduler tests later, before resuming it.
 */
#include "engine/routine/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  // A routine that throws ends there; the game goes on.
  ErrorBoundary::Report("a routine", entry && !entry->free ? entry->owner.Get() : nullptr);
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // The old frame must be destroyed here, or overwriting the handle would leak it; the exchange
    // empties the source, so its destructor frees nothing.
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
  // A wait of 0 s begun in frame 7 still resumes in frame 8 at the earliest.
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
