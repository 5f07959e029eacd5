// Liveness of scene objects and components, and the checked handle that
// anything outliving them (tweens, routines, delayed calls, selections) holds.
#pragma once

#include <memory>

namespace engine {

class Tracked {
 public:
  Tracked() : alive_(std::make_shared<bool>(true)) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { *alive_ = false; }

  // False from the moment destruction is requested, before the memory goes.
  bool Alive() const { return *alive_; }

 protected:
  void MarkDead() { *alive_ = false; }

 private:
  template <class T>
  friend class ObjectRef;
  std::shared_ptr<bool> alive_;
};

// Reads as none once its object is destroyed (or its destruction requested).
template <class T>
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(T* object) : ptr_(object) {  // NOLINT: implicit on purpose, like a pointer
    if (object) alive_ = static_cast<const Tracked*>(object)->alive_;
  }

  T* Get() const {
    auto alive = alive_.lock();
    return alive && *alive ? ptr_ : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const T* other) const { return Get() == other; }
  // Whether this handle was made from that object and the object's memory is
  // still there, even when its destruction has been asked for (Get answers
  // none then): how the owner of a routine is found while it is being destroyed.
  bool Refers(const T* object) const { return object && ptr_ == object && !alive_.expired(); }
  void Reset() { *this = ObjectRef(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<bool> alive_;
};

}  // namespace engine
