// The animators that take part in the frame: an Animator joins while it is
// active and enabled, and the engine advances them all in step 6.
#pragma once

#include <vector>

namespace engine {

class Animator;

class AnimatorSystem {
 public:
  void Register(Animator* animator);
  void Unregister(Animator* animator);
  // Advances every registered animator; one that an earlier one's event
  // unregistered this step is skipped, one it registered waits for the next.
  void Advance(float dt);

 private:
  std::vector<Animator*> animators_;
  std::vector<Animator*> stepping_;  // kept between frames: a steady scene steps without allocating
};

}  // namespace engine
