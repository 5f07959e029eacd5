#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"

namespace engine {

void AnimatorSystem::Register(Animator* animator) {
  if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) animators_.push_back(animator);
}

void AnimatorSystem::Unregister(Animator* animator) { std::erase(animators_, animator); }

void AnimatorSystem::Advance(float dt) {
  // A copy: an event may enable or disable an animator.
  stepping_ = animators_;
  for (Animator* a : stepping_)
    if (std::find(animators_.begin(), animators_.end(), a) != animators_.end()) a->Advance(dt);
}

}  // namespace engine
