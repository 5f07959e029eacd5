/*
 * Pushes hand-made SDL events at a window, one at a time, and checks for each whether the
 * platform's next poll asks for a repaint.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/device/SdlPlatform.h"
#include "engine/input/Input.h"

using namespace engine;

TEST(SdlPlatformTest, AWindowThatLostWhatItShowedAsksForARepaint) {
  // SDL's display-less video driver keeps a window and its event queue.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  auto platform = SdlPlatform::OpenWindow("test", 90, 160, false);
  // Cleared at once, so that tests run later in the same process do not inherit the driver.
  unsetenv("SDL_VIDEODRIVER");
  ASSERT_TRUE(platform);
  Input input;
  auto poll = [&](Uint32 type, Uint8 windowEvent) {
    // Empties the queue first, so an event left from opening the window or from the case before
    // cannot set the repaint flag read below.
    PlatformEvents drain;
    platform->PollEvents(input, drain);
    SDL_Event event{};
    event.type = type;
    // SDL_Event is a union, so for the types that are not window events this 0 lands in their own
    // bytes.
    event.window.event = windowEvent;
    event.window.windowID = SDL_GetWindowID(platform->Window());
    SDL_PushEvent(&event);
    PlatformEvents events;
    platform->PollEvents(input, events);
    return events.repaint;
  };
  const std::vector<std::tuple<const char*, Uint32, Uint8, bool>> cases = {
      {"uncovered", SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED, true},
      {"resized", SDL_WINDOWEVENT, SDL_WINDOWEVENT_SIZE_CHANGED, true},
      {"restored", SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, true},
      {"the GPU's textures were lost", SDL_RENDER_TARGETS_RESET, 0, true},
      {"the pointer entered", SDL_WINDOWEVENT, SDL_WINDOWEVENT_ENTER, false},
      {"a key", SDL_KEYDOWN, 0, false},
  };
  for (auto [name, type, windowEvent, repaint] : cases) EXPECT_EQ(poll(type, windowEvent), repaint) << name;
}
