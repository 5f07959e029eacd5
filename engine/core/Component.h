// A behaviour attached to a scene object. The engine calls its lifecycle in
// this order: Awake (once, the first time its object is active), OnEnable
// (each time it becomes active and enabled), Start (once, at the beginning of
// the first frame after it became active and enabled), then FixedUpdate and
// Update every frame while active and enabled, OnDisable when it stops being
// so, and OnDestroy when its object is removed at the end of a frame.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Routine.h"
#include "engine/core/Tracked.h"

namespace engine {

class Engine;
class GameObject;
struct Services;
class Transform;

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& GetGameObject() const { return *owner_; }
  Transform& GetTransform() const;
  // The engine, for the game's components; the engine's own reach its
  // services instead (engine/core/Services.h), which is all they need.
  Engine& GetEngine() const;
  Services& GetServices() const;

  bool Enabled() const { return enabled_; }
  void Enabled(bool enabled);
  // Its object is active in the hierarchy, it is enabled, and its
  // destruction has not been asked for.
  bool IsActiveAndEnabled() const { return live_ && Alive(); }

  template <class T>
  T* GetComponent() const;

  // Routines of this component stop when its object is deactivated or
  // destroyed (not when only the component is disabled).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  // A delayed call that ends only with this component's destruction.
  uint64_t Invoke(std::function<void()> fn, float seconds);
  void CancelInvoke();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnDestroy() {}
  // The application goes to the background (true) or comes back (false).
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;

  // Calls OnEnable or OnDisable when the wanted state differs from the last.
  void RefreshLive();

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;
  bool started_ = false;
};

}  // namespace engine

#include "engine/core/GameObject.h"
