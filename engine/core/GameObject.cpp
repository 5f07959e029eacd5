/*
 * Keeps the tree of scene objects and carries activation, reparenting and destruction through it.
 * A parent owns its children and the scene owns the roots, so a move hands the owning pointer from
 * one list to the other. Activation is cached in each object and spreads from parent to child
 * through PropagateActive, which also wakes components and stops their routines. Destruction has
 * two steps, marking the subtree and running its callbacks, and neither frees anything.
 */
#include "engine/core/GameObject.h"

#include "engine/core/ErrorBoundary.h"
#include "engine/core/RoutineHost.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  // Children go before their parent, as their components may still look up.
  children_.clear();
  components_.clear();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  PropagateActive();
}

void GameObject::PropagateActive() {
  // Reads the parent's cached state, so the parent has to be updated before its children. An
  // object whose own result does not change ends the walk, as nothing below it can change either.
  bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  RoutineHost* routines = scene_.GetServices().routines;
  // Index loops: a callback may add components or children to this object.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    // Awake comes before RefreshLive, which does not enable a component that has not awoken. One
    // added by a callback during this loop was already awoken by Attach and is not awoken again
    // here.
    if (activeInHierarchy_ && !c->awoken_) {
      c->awoken_ = true;
      ErrorBoundary::Run("Awake", c, [c] { c->Awake(); });
    }
    c->RefreshLive();
    if (!activeInHierarchy_ && routines) routines->StopOwnedBy(c);
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->PropagateActive();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner_ = this;
  components_.push_back(std::move(component));
  // On an inactive object the component only waits in the list; PropagateActive awakens it when
  // the object first becomes active.
  if (activeInHierarchy_ && !destroying_) {
    c->awoken_ = true;
    ErrorBoundary::Run("Awake", c, [c] { c->Awake(); });
    c->RefreshLive();
  }
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // refusing a cycle keeps the tree a tree

  // Read before the move, because these values depend on the old parent.
  Vec3 worldPosition = transform_.Position();
  float worldRotation = transform_.Rotation();
  Vec3 worldScale = transform_.LossyScale();

  std::unique_ptr<GameObject> self = parent_ ? parent_->TakeChild(this) : scene_.TakeRoot(this);
  if (parent) {
    parent->AdoptChild(std::move(self));
  } else {
    parent_ = nullptr;
    scene_.AdoptRoot(std::move(self));
  }

  if (worldPositionStays) {
    transform_.Position(worldPosition);
    transform_.Rotation(worldRotation);
    // The local scale is the world scale divided by the parent's: 6 under a parent of 2 becomes 3.
    // A zero parent scale would divide by zero, so the world value is then kept as it is.
    Vec3 parentScale = parent ? parent->GetTransform().LossyScale() : Vec3::One();
    auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
    transform_.LocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                           divide(worldScale.z, parentScale.z)});
  }
  // The new parent may be active where the old one was not, or the reverse.
  PropagateActive();
}

std::unique_ptr<GameObject> GameObject::TakeChild(GameObject* child) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() == child) {
      std::unique_ptr<GameObject> owned = std::move(*it);
      children_.erase(it);
      owned->parent_ = nullptr;
      return owned;
    }
  }
  return nullptr;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
}

size_t GameObject::SiblingIndex() const {
  if (parent_) {
    for (size_t i = 0; i < parent_->children_.size(); ++i)
      if (parent_->children_[i].get() == this) return i;
    return 0;
  }
  for (size_t i = 0; i < scene_.roots_.size(); ++i)
    if (scene_.roots_[i].get() == this) return i;
  return 0;
}

void GameObject::SetAsLastSibling() {
  auto& list = parent_ ? parent_->children_ : scene_.roots_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == this) {
      // The owner is moved out before the erase, which would otherwise delete the object.
      std::unique_ptr<GameObject> owned = std::move(*it);
      list.erase(it);
      list.push_back(std::move(owned));
      return;
    }
  }
}

// Walks one name per level, taking the first child that matches and is not being destroyed: "a/b"
// finds b under a. An empty path gives this object, a missing part null.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty() && current) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& child : current->children_) {
      if (child->name_ == part && !child->destroying_) {
        next = child.get();
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

// Marks the whole subtree at once, so from here on RefreshLive enables nothing in it and
// StartRoutine refuses new routines.
void GameObject::MarkDestroying() {
  destroying_ = true;
  MarkDead();
  for (auto& c : components_) c->MarkDead();
  for (auto& child : children_) child->MarkDestroying();
}

// Children run first, so their callbacks still find a parent whose components have not had
// OnDestroy.
void GameObject::RunDestroyCallbacks() {
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RunDestroyCallbacks();
  RoutineHost* routines = scene_.GetServices().routines;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->live_) {
      c->live_ = false;
      ErrorBoundary::Run("OnDisable", c, [c] { c->OnDisable(); });
    }
    // A component whose object was never active has had no Awake and gets no OnDestroy either, but
    // its routines and delayed calls are still ended.
    if (c->awoken_) ErrorBoundary::Run("OnDestroy", c, [c] { c->OnDestroy(); });
    if (routines) {
      routines->StopOwnedBy(c);
      routines->CancelInvokesOf(c);
    }
  }
}

}  // namespace engine
