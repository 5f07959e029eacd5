// The base of the managers that keep one live instance found or made on first
// use (the web clients). InitInstance answers it, making an object named
// after the class when the scene has none; Startup runs OnStartup once per
// instance. Once the application has begun to quit, no new instance is made:
// a component asking from its own destructor would otherwise bring one back
// to life in a scene that is going away.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

// T names itself with `static constexpr const char* kManagerName`.
template <class T>
class csSingleton : public engine::Component, public engine::SceneManager<T> {
  using Base = engine::SceneManager<T>;

 public:
  // The live instance, found in the scene or made; none after quitting began.
  static T* InitInstance() {
    if (s_applicationIsQuitting) {
      engine::Log::Warning(std::string(T::kManagerName) +
                           " [Singleton] is already destroyed. Returning null. Please check HasInstance first "
                           "before accessing instance in destructor.");
      return nullptr;
    }
    if (T* live = Base::Manager.Get()) return live;
    T* found = Base::FindOrMake(engine::Engine::Current().GetScene());
    found->Startup();
    return found;
  }
  static bool HasInstance() { return static_cast<bool>(Base::Manager); }
  // The live instance without making one; none when there is none.
  static T* Instance() { return Base::Manager.Get(); }

  // Runs OnStartup the first time only.
  void Startup() {
    if (m_bStartup) return;
    m_bStartup = true;
    OnStartup();
  }

  static void ResetForTests() {
    Base::ResetForTests();
    s_applicationIsQuitting = false;
  }

 protected:
  // The instance's one-time start-up. There is one scene for the whole run,
  // so nothing needs marking to survive a scene load.
  virtual void OnStartup() {}

  // An instance placed in the scene by hand starts the same way.
  void Awake() override {
    if (!Base::Manager) Base::Manager = static_cast<T*>(this);
    if (Base::Manager.Get() == this) Startup();
  }
  void OnApplicationQuit() override { s_applicationIsQuitting = true; }

 private:
  inline static bool s_applicationIsQuitting = false;
  bool m_bStartup = false;
};
