/*
 * Keeps each live coroutine in an entry and drives it from Step, which ends routines whose owner
 * is gone or inactive, resumes those whose wait is over and then runs the due delayed calls. An
 * entry is adopted, resumed until it finishes or is stopped, then retired; retiring a child hands
 * control straight to a parent suspended on it. Retired entries stay in the list with an empty
 * handle and leave it only in Compact, so references and indices hold while routines start and
 * stop one another.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Frame times are sums of float steps; a wait of 2 s must not miss its frame
// because 100 steps of 0.02 add up to 1.9999999.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// Frames are destroyed directly rather than through Retire, which would resume waiting parents in
// the middle of the tear-down.
RoutineScheduler::~RoutineScheduler() {
  for (auto& entry : entries_)
    if (entry->handle) entry->handle.destroy();
}

RoutineEntry& RoutineScheduler::EntryOf(Routine::Handle handle) { return *handle.promise().entry; }

RoutineHandle RoutineScheduler::Adopt(Routine::Handle handle, const ObjectRef<Component>& owner, bool free) {
  auto entry = std::make_unique<RoutineEntry>();
  entry->handle = handle;
  entry->id = nextId_++;
  entry->owner = owner;
  entry->free = free;
  entry->scheduler = this;
  entry->wakeFrame = frame_ + 1;
  handle.promise().entry = entry.get();
  byId_[entry->id] = entry.get();
  RoutineHandle id = entry->id;
  entries_.push_back(std::move(entry));
  return id;
}

// Runs the routine up to its first wait before returning, so the ID may already be finished. An
// empty routine gives 0, which no routine gets because IDs count from 1.
RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
  Routine::Handle handle = routine.Release();
  if (!handle) return 0;
  RoutineHandle id = Adopt(handle, ObjectRef<Component>(owner), owner == nullptr);
  Resume(*byId_[id]);
  Compact();
  return id;
}

void Routine::promise_type::unhandled_exception() {
  // A routine that throws ends there; the game goes on.
  ErrorBoundary::Report("a routine", entry && !entry->free ? entry->owner.Get() : nullptr);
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

// Adopt may grow the entry list, yet parentEntry stays valid because the list holds pointers. If
// the child finishes at once, Retire passes over the parent, which is still marked running; the
// next Step to reach the parent finds the child's ID gone and wakes it.
void Routine::ChildAwaiter::await_suspend(Handle parent) {
  RoutineEntry& parentEntry = RoutineScheduler::EntryOf(parent);
  RoutineScheduler& scheduler = *parentEntry.scheduler;
  RoutineHandle childId = scheduler.Adopt(child, parentEntry.owner, parentEntry.free);
  parentEntry.wait = RoutineEntry::WaitKind::Child;
  parentEntry.child = childId;
  // The child runs at once, like any started routine; the parent wakes when
  // the child is gone (see Retire).
  scheduler.Resume(*scheduler.byId_[childId]);
}

void RoutineScheduler::Resume(RoutineEntry& entry) {
  entry.running = true;
  ++resuming_;
  entry.handle.resume();
  --resuming_;
  entry.running = false;
  if (entry.handle.done() || entry.stopped) Retire(entry);
}

// An empty handle marks an entry already retired, so a second call does nothing. The ID leaves
// byId_ before the parent resumes, so the parent sees its child as ended.
void RoutineScheduler::Retire(RoutineEntry& entry) {
  if (!entry.handle) return;
  RoutineHandle id = entry.id;
  entry.handle.destroy();
  entry.handle = {};
  byId_.erase(id);
  // A parent waiting on this routine goes on in the same step.
  RoutineEntry* parent = nullptr;
  for (auto& other : entries_) {
    if (other->handle && !other->running && !other->stopped && other->wait == RoutineEntry::WaitKind::Child &&
        other->child == id) {
      parent = other.get();
      break;
    }
  }
  if (parent) {
    parent->child = 0;
    Resume(*parent);
  }
}

// Stopping a child by its own ID wakes the waiting parent as if the child had finished.
void RoutineScheduler::Stop(RoutineHandle id) {
  auto it = byId_.find(id);
  if (it == byId_.end()) return;
  RoutineEntry& entry = *it->second;
  entry.stopped = true;
  // The routine it awaits was started on its behalf and stops with it.
  RoutineHandle child = entry.wait == RoutineEntry::WaitKind::Child ? entry.child : 0;
  // A routine that stops itself is retired when its resume returns.
  if (!entry.running) Retire(entry);
  // The parent is marked stopped by now, so retiring the child cannot resume it.
  if (child) Stop(child);
}

void RoutineScheduler::StopAll() {
  // IDs are gathered first, because Stop can resume a parent that adds entries to the list being
  // walked.
  std::vector<RoutineHandle> ids;
  for (auto& entry : entries_)
    if (entry->handle) ids.push_back(entry->id);
  for (RoutineHandle id : ids) Stop(id);
  for (auto& call : calls_) call.cancelled = true;
  Compact();
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
  std::vector<RoutineHandle> ids;
  for (auto& entry : entries_)
    if (entry->handle && !entry->free && entry->owner.Refers(owner)) ids.push_back(entry->id);
  for (RoutineHandle id : ids) Stop(id);
}

bool RoutineScheduler::IsRunning(RoutineHandle id) const { return byId_.contains(id); }

bool RoutineScheduler::ShouldWake(const RoutineEntry& entry) const {
  if (frame_ < entry.wakeFrame) return false;
  switch (entry.wait) {
    case RoutineEntry::WaitKind::Frame: return true;
    case RoutineEntry::WaitKind::Time: return now_ + kTimeEpsilon >= entry.wakeTime;
    // Asked once per step from the frame after the wait began; an empty function never wakes the
    // routine.
    case RoutineEntry::WaitKind::Until: return entry.until && entry.until();
    case RoutineEntry::WaitKind::Child: return !byId_.contains(entry.child);
  }
  return false;
}

uint64_t RoutineScheduler::Invoke(std::function<void()> fn, double seconds, Component* owner) {
  uint64_t id = nextCallId_++;
  calls_.push_back(DelayedCall{id, now_ + seconds, std::move(fn), ObjectRef<Component>(owner), owner == nullptr});
  return id;
}

void RoutineScheduler::CancelInvoke(uint64_t id) {
  // Only marked here, since this may be called from a delayed call while Step walks the list; Step
  // erases it.
  for (auto& call : calls_)
    if (call.id == id) call.cancelled = true;
}

void RoutineScheduler::CancelInvokesOf(const Component* owner) {
  for (auto& call : calls_)
    if (!call.free && call.owner.Refers(owner)) call.cancelled = true;
}

void RoutineScheduler::Step(double now, uint64_t frame) {
  now_ = now;
  frame_ = frame;
  stepping_ = true;

  // Routines started during this walk lie beyond count: they have already run to their first wait
  // and get their next turn in a later step.
  size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineEntry& entry = *entries_[i];
    if (!entry.handle || entry.running) continue;
    if (!entry.free) {
      Component* owner = entry.owner.Get();
      if (!owner || !owner->GetGameObject().ActiveInHierarchy()) {
        Stop(entry.id);
        continue;
      }
    }
    if (ShouldWake(entry)) Resume(entry);
  }

  // Calls made during this step wait for the next one, as a zero delay means
  // "next frame" everywhere else too.
  size_t callCount = calls_.size();
  for (size_t i = 0; i < callCount; ++i) {
    if (calls_[i].cancelled || calls_[i].due > now_ + kTimeEpsilon) continue;
    // Marked as spent before it runs, so the erase below drops it. The function is moved out
    // because an Invoke made inside it may reallocate calls_.
    calls_[i].cancelled = true;
    if (!calls_[i].free && !calls_[i].owner) continue;
    auto fn = std::move(calls_[i].fn);
    ErrorBoundary::Run("a delayed call", calls_[i].owner.Get(), fn);
  }
  std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled; });

  stepping_ = false;
  Compact();
}

void RoutineScheduler::Compact() {
  // Entries are only dropped when nothing is walking the list.
  if (stepping_ || resuming_ > 0) return;
  std::erase_if(entries_, [](const std::unique_ptr<RoutineEntry>& e) { return !e->handle; });
}

}  // namespace engine
