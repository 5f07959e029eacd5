#include "engine/core/Component.h"

#include "engine/Engine.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/core/Scene.h"

namespace engine {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

Engine& Component::GetEngine() const { return *owner_->GetScene().GetEngine(); }

void Component::Enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshLive();
}

void Component::RefreshLive() {
  if (!owner_) return;
  bool want = enabled_ && awoken_ && owner_->ActiveInHierarchy() && !owner_->IsDestroying();
  if (want && !live_) {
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
  return GetEngine().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) { GetEngine().Routines().Stop(handle); }

void Component::StopAllRoutines() { GetEngine().Routines().StopOwnedBy(this); }

uint64_t Component::Invoke(std::function<void()> fn, float seconds) {
  return GetEngine().Routines().Invoke(std::move(fn), seconds, this);
}

void Component::CancelInvoke() { GetEngine().Routines().CancelInvokesOf(this); }

}  // namespace engine
