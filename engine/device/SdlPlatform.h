// The window side of the program on SDL2: the window itself, and its
// events turned into what the game reads: touches (SDL's fingers, and the
// mouse through DesktopPointer), the back key (Escape, Q or a phone's back
// key, on release), pause when the window is hidden, minimised or loses focus,
// resume when it comes back, and quit.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/device/DesktopPointer.h"
#include "engine/device/Platform.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class SdlPlatform : public Platform {
 public:
  // Opens a resizable, high-density-aware window of the given size in
  // points; none (and a log line) when there is no display.
  static std::unique_ptr<SdlPlatform> OpenWindow(const std::string& title, int width, int height, bool fullscreen);
  ~SdlPlatform() override;

  void PollEvents(Input& input, PlatformEvents& events) override;
  // The renderer's output size: on a high-density screen more pixels than
  // the window has points. The camera follows it, so a resized window keeps
  // its 7.2 units across.
  Vec2 ScreenSize() const override;
  SDL_Window* Window() const { return window_; }

 private:
  explicit SdlPlatform(SDL_Window* window) : window_(window) {}
  void Handle(const SDL_Event& event, Input& input);
  static bool AsksForRepaint(const SDL_Event& event);
  // Window points to renderer pixels.
  Vec2 ToPixels(float x, float y) const;
  int FingerFor(int64_t touch, int64_t finger, const Input& input);

  SDL_Window* window_;
  DesktopPointer pointer_;
  std::map<std::pair<int64_t, int64_t>, int> fingers_;
  bool background_ = false;
};

}  // namespace engine
