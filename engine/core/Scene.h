// The one game scene: its root objects, lookups, templates and the deferred
// destruction that keeps objects alive until the end of the frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"

namespace engine {

class Engine;

// A template builds an object tree and answers its root.
using Template = std::function<GameObject*(Scene&)>;

class Scene {
 public:
  explicit Scene(Engine* engine = nullptr) : engine_(engine) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // A new active object under parent (none: a root).
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Builds a copy from a template and puts it under parent, keeping the
  // world position the template gave it.
  GameObject* Instantiate(const Template& blueprint, GameObject* parent = nullptr);
  // Deferred to the end of the frame; the object reads as destroyed at once.
  void Destroy(GameObject* object);

  size_t RootCount() const { return roots_.size(); }
  GameObject* Root(size_t index) const { return roots_[index].get(); }
  // "Name" finds the first active object of that name anywhere; a path with
  // '/' ("Canvas/Map/Button") is followed from a root, inactive ones included.
  GameObject* Find(std::string_view nameOrPath) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& root : roots_) {
      auto part = root->GetComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }

  // The engine that runs the scene (none for a scene made on its own); the
  // engine's subsystems reach each other through the services instead.
  Engine* GetEngine() const { return engine_; }
  Services& GetServices() { return services_; }
  const Services& GetServices() const { return services_; }

  // Engine side of the frame.
  void RunPendingStarts();
  // Live, started components in hierarchy order.
  void CollectRunning(std::vector<Component*>& out) const;
  void FlushDestroyed();
  // Destroys every object now, with the farewells (OnDisable, OnDestroy) of
  // a destruction; objects the farewells create go too. The engine calls it
  // while every service is still there.
  void DestroyAll();
  void QueueStart(Component* component) { pendingStarts_.emplace_back(component); }
  // Calls fn on every live component, in hierarchy order; step names the
  // call in the log line of a throw.
  void ForEachLive(std::string_view step, const std::function<void(Component&)>& fn) const;

 private:
  friend class GameObject;

  std::unique_ptr<GameObject> TakeRoot(GameObject* object);
  void AdoptRoot(std::unique_ptr<GameObject> object);

  Engine* engine_;
  Services services_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<ObjectRef<Component>> pendingStarts_;
  std::vector<GameObject*> pendingDestroy_;
};

}  // namespace engine
