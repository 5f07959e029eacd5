// The window side of a backend: events in, screen size out.
#pragma once

#include "engine/core/Vector.h"

namespace engine {

class Input;

struct PlatformEvents {
  bool quit = false;
  bool paused = false;   // the application went to the background
  bool resumed = false;  // and came back
  // The window lost what it showed (uncovered, resized, restored, a lost
  // GPU device): the next frame is drawn even when nothing in it changed.
  bool repaint = false;
};

class Platform {
 public:
  virtual ~Platform() = default;
  // Feeds this frame's touches and keys into input and reports app events.
  virtual void PollEvents(Input& input, PlatformEvents& events) = 0;
  // Screen (window) size in pixels.
  virtual Vec2 ScreenSize() const = 0;
};

// No window: a fixed screen size and no events of its own.
class NullPlatform : public Platform {
 public:
  explicit NullPlatform(Vec2 size = {720, 1280}) : size_(size) {}
  void PollEvents(Input&, PlatformEvents&) override {}
  Vec2 ScreenSize() const override { return size_; }
  void SetScreenSize(Vec2 size) { size_ = size; }

 private:
  Vec2 size_;
};

}  // namespace engine
