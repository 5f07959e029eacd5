/*
 * Owns the root objects and drives the lives of everything below them. Creation links an object
 * into the tree and then activates it; Destroy only marks and queues it, and FlushDestroyed later
 * runs the farewells and frees the memory. Between those two points raw pointers stay valid, which
 * the walks over running components rely on. Lists that callbacks may change are copied, swapped
 * out or walked by index.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/ErrorBoundary.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// A farewell may create objects; their own farewells get this many more
// rounds before whatever is left goes without one.
constexpr int kTearDownRounds = 8;
}  // namespace

Scene::~Scene() {
  DestroyAll();
  // Emptied here, while the pending lists still exist; left to the members' own destruction, the
  // objects would go after those lists.
  roots_.clear();
}

void Scene::DestroyAll() {
  for (int round = 0; round < kTearDownRounds && !roots_.empty(); ++round) {
    // A copy of the roots: a farewell may add or remove some.
    std::vector<GameObject*> roots;
    for (auto& root : roots_) roots.push_back(root.get());
    for (GameObject* root : roots) Destroy(root);
    FlushDestroyed();
  }
  if (!roots_.empty())
    Log::Warning("the scene's farewells kept creating objects; " + std::to_string(roots_.size()) +
                 " go without OnDestroy");
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = object.get();
  if (parent) {
    parent->AdoptChild(std::move(object));
  } else {
    AdoptRoot(std::move(object));
  }
  // Must follow the adoption, since being active in the hierarchy depends on the ancestors the
  // parent link leads to.
  raw->PropagateActive();
  return raw;
}

GameObject* Scene::Instantiate(const Template& blueprint, GameObject* parent) {
  GameObject* object = blueprint(*this);
  if (object && parent) object->SetParent(parent, true);
  return object;
}

void Scene::Destroy(GameObject* object) {
  // The flag keeps an object from being queued twice, which would leave a second pointer to freed
  // memory in the batch.
  if (!object || object->destroying_) return;
  object->MarkDestroying();
  pendingDestroy_.push_back(object);
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* object) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it) {
    if (it->get() == object) {
      // Moved out before the erase, which would otherwise destroy the object along with its slot.
      std::unique_ptr<GameObject> owned = std::move(*it);
      roots_.erase(it);
      return owned;
    }
  }
  return nullptr;
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> object) {
  object->parent_ = nullptr;
  roots_.push_back(std::move(object));
}

namespace {
GameObject* FindByName(GameObject* object, std::string_view name) {
  // An inactive object hides its whole subtree from a search by plain name.
  if (!object->ActiveInHierarchy() || object->IsDestroying()) return nullptr;
  if (object->Name() == name) return object;
  for (size_t i = 0; i < object->ChildCount(); ++i)
    if (GameObject* found = FindByName(object->Child(i), name)) return found;
  return nullptr;
}
}  // namespace

GameObject* Scene::Find(std::string_view nameOrPath) const {
  size_t slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    for (auto& root : roots_)
      if (GameObject* found = FindByName(root.get(), nameOrPath)) return found;
    return nullptr;
  }
  std::string_view rootName = nameOrPath.substr(0, slash);
  // For "Canvas/Map/Button" each root named "Canvas" is asked for "Map/Button"; when one lacks it,
  // the next root of that name is tried.
  for (auto& root : roots_) {
    if (root->Name() != rootName || root->IsDestroying()) continue;
    if (GameObject* found = root->FindChild(nameOrPath.substr(slash + 1))) return found;
  }
  return nullptr;
}

void Scene::RunPendingStarts() {
  // Start may activate further objects; their Start runs in this same pass.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i].Get();
    if (!c || c->started_ || !c->live_) continue;
    // Set before the call, so a component queued twice, or again from within its own Start, is
    // started once.
    c->started_ = true;
    ErrorBoundary::Run("Start", c, [c] { c->Start(); });
  }
  pendingStarts_.clear();
}

namespace {
void CollectRunningFrom(const GameObject& object, std::vector<Component*>& out) {
  if (!object.ActiveInHierarchy() || object.IsDestroying()) return;
  for (size_t i = 0; i < object.ComponentCount(); ++i) {
    Component* c = object.ComponentAt(i);
    if (c->IsActiveAndEnabled()) out.push_back(c);
  }
  for (size_t i = 0; i < object.ChildCount(); ++i) CollectRunningFrom(*object.Child(i), out);
}
}  // namespace

void Scene::CollectRunning(std::vector<Component*>& out) const {
  for (auto& root : roots_) CollectRunningFrom(*root, out);
}

// Walks a snapshot, so fn may create or destroy objects; the second check passes over components
// that an earlier call switched off.
void Scene::ForEachLive(std::string_view step, const std::function<void(Component&)>& fn) const {
  std::vector<Component*> live;
  CollectRunning(live);
  for (Component* c : live)
    if (c->IsActiveAndEnabled()) ErrorBoundary::Run(step, c, [&fn, c] { fn(*c); });
}

void Scene::FlushDestroyed() {
  // OnDestroy may destroy more objects; keep going until nothing is pending.
  while (!pendingDestroy_.empty()) {
    std::vector<GameObject*> batch;
    // Leaves the queue empty, so what a farewell destroys lands in the next batch and not in the
    // vector being walked.
    batch.swap(pendingDestroy_);
    // Only the top of each destroyed subtree is removed; its descendants go with it.
    std::vector<GameObject*> tops;
    for (GameObject* object : batch)
      if (!object->parent_ || !object->parent_->destroying_) tops.push_back(object);
    // Every farewell of the batch runs before the first object is freed, so one may still reach
    // another.
    for (GameObject* object : tops) object->RunDestroyCallbacks();
    for (GameObject* object : tops) {
      if (object->parent_) {
        object->parent_->TakeChild(object);
      } else {
        TakeRoot(object);
      }
    }
  }
}

}  // namespace engine
