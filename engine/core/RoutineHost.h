// What a component asks of whoever runs its routines and delayed calls
// (the engine's RoutineScheduler, engine/routine/): the scene's objects start
// and end them through it without knowing the scheduler.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Routine.h"

namespace engine {

class Component;

class RoutineHost {
 public:
  virtual ~RoutineHost() = default;

  // Starts a routine owned by a component (none for a free timer) and runs it
  // at once up to its first wait.
  virtual RoutineHandle Start(Routine routine, Component* owner) = 0;
  // Stopping a routine also stops the routine it awaits (co_await child()).
  virtual void Stop(RoutineHandle id) = 0;
  // Also while the owner is being destroyed: its routines' frames go before
  // its memory does.
  virtual void StopOwnedBy(const Component* owner) = 0;
  // Calls fn after the delay; owned by a component unless owner is none.
  virtual uint64_t Invoke(std::function<void()> fn, double seconds, Component* owner) = 0;
  virtual void CancelInvokesOf(const Component* owner) = 0;
};

}  // namespace engine
