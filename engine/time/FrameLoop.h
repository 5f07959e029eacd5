// Runs the program's frames. On the desktop that is a loop of its own, paced
// to the frame rate; in the browser it is the page's animation frames, since
// a page whose code never returns to the browser shows nothing and answers
// no input.
#pragma once

#include <functional>

namespace engine {

class FrameLoop {
 public:
  // One frame; false ends the loop.
  using Step = std::function<bool()>;

  // How long the frame just run takes at least, in seconds (0: as fast as
  // it goes); asked after every step.
  using Pace = std::function<double()>;

  // Calls step once a frame until it answers false, then finish. On the
  // desktop a frame takes at least what pace answers; the browser paces
  // frames to the display itself. In the browser Run
  // returns at once (the page runs the frames after it), so what comes after
  // the loop belongs in finish, and whatever step and finish use must live on
  // the heap, not in the caller's local variables.
  static void Run(Step step, std::function<void()> finish, Pace pace);
};

}  // namespace engine
