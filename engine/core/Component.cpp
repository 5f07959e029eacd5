/*
 * Keeps a component's live state in step with its own flag and its object's, and forwards routines
 * and delayed calls to the scene's routine service with the component as their owner. RefreshLive
 * is the one place here that runs OnEnable and OnDisable.
 */
#include "engine/core/Component.h"

#include "engine/core/ErrorBoundary.h"
#include "engine/core/RoutineHost.h"
#include "engine/core/Scene.h"

namespace engine {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

Engine& Component::GetEngine() const { return *owner_->GetScene().GetEngine(); }

Services& Component::GetServices() const { return owner_->GetScene().GetServices(); }

void Component::Enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshLive();
}

void Component::RefreshLive() {
  // Before it is attached a component has no owner; Enabled then only stores the flag, which
  // Attach's own refresh takes into account.
  if (!owner_) return;
  bool want = enabled_ && awoken_ && owner_->ActiveInHierarchy() && !owner_->IsDestroying();
  if (want && !live_) {
    // Set before the callback, so a refresh from inside OnEnable does not run it twice.
    live_ = true;
    if (!started_) owner_->GetScene().QueueStart(this);
    ErrorBoundary::Run("OnEnable", this, [this] { OnEnable(); });
  } else if (!want && live_) {
    live_ = false;
    ErrorBoundary::Run("OnDisable", this, [this] { OnDisable(); });
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // Unity-style: a routine cannot run on an object that is not active.
  if (!owner_->ActiveInHierarchy() || owner_->IsDestroying()) return 0;
  return GetServices().routines->Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) { GetServices().routines->Stop(handle); }

void Component::StopAllRoutines() { GetServices().routines->StopOwnedBy(this); }

uint64_t Component::Invoke(std::function<void()> fn, float seconds) {
  return GetServices().routines->Invoke(std::move(fn), seconds, this);
}

void Component::CancelInvoke() { GetServices().routines->CancelInvokesOf(this); }

}  // namespace engine
