// Runs routines and delayed calls. Each belongs to a component, whose
// destruction or deactivation ends it (delayed calls end only with
// destruction), or is free and runs until it finishes.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/RoutineHost.h"
#include "engine/core/Tracked.h"

namespace engine {

class Component;

struct RoutineEntry {
  enum class WaitKind { Frame, Time, Until, Child };

  Routine::Handle handle;
  RoutineHandle id = 0;
  ObjectRef<Component> owner;
  bool free = false;
  WaitKind wait = WaitKind::Frame;
  uint64_t wakeFrame = 0;
  double wakeTime = 0;
  std::function<bool()> until;
  RoutineHandle child = 0;
  bool running = false;
  bool stopped = false;
  class RoutineScheduler* scheduler = nullptr;
};

class RoutineScheduler final : public RoutineHost {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler() override;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // What a component asks (engine/core/RoutineHost.h).
  RoutineHandle Start(Routine routine, Component* owner) override;
  void Stop(RoutineHandle id) override;
  void StopOwnedBy(const Component* owner) override;
  uint64_t Invoke(std::function<void()> fn, double seconds, Component* owner) override;
  void CancelInvokesOf(const Component* owner) override;

  RoutineHandle StartFree(Routine routine) { return Start(std::move(routine), nullptr); }
  // Every routine and delayed call, free ones too (the engine's tear-down).
  void StopAll();
  bool IsRunning(RoutineHandle id) const;
  size_t RunningCount() const { return byId_.size(); }

  void CancelInvoke(uint64_t id);

  // The frame's routine step: resumes the routines whose wait is over and
  // runs the delayed calls that are due, both in the order they were made.
  void Step(double now, uint64_t frame);

  double Now() const { return now_; }
  uint64_t Frame() const { return frame_; }

  // A wait needs the entry of the routine that is suspending.
  static RoutineEntry& EntryOf(Routine::Handle handle);

  // The time source for routines started before the first step.
  void SetClock(double now, uint64_t frame) {
    now_ = now;
    frame_ = frame;
  }

 private:
  friend struct Routine::ChildAwaiter;
  RoutineHandle Adopt(Routine::Handle handle, const ObjectRef<Component>& owner, bool free);
  void Resume(RoutineEntry& entry);
  void Retire(RoutineEntry& entry);
  bool ShouldWake(const RoutineEntry& entry) const;
  void Compact();

  struct DelayedCall {
    uint64_t id;
    double due;
    std::function<void()> fn;
    ObjectRef<Component> owner;
    bool free;
    bool cancelled = false;
  };

  std::vector<std::unique_ptr<RoutineEntry>> entries_;
  std::unordered_map<RoutineHandle, RoutineEntry*> byId_;
  std::vector<DelayedCall> calls_;
  RoutineHandle nextId_ = 1;
  uint64_t nextCallId_ = 1;
  double now_ = 0;
  uint64_t frame_ = 0;
  bool stepping_ = false;
  int resuming_ = 0;
};

}  // namespace engine
