// The resets of every class that keeps state in statics. Each class joins
// from its own .cpp, so a program holds exactly the resets of the classes it
// links; tests call ResetAll between cases so none sees another's state.
#pragma once

namespace engine {

class Statics {
 public:
  // Adds reset to the list; a reset already in it is not added again.
  static void Join(void (*reset)());
  // Runs every reset joined, in the order they joined. Each clears only its
  // own class's state, so the order does not matter.
  static void ResetAll();
};

}  // namespace engine
