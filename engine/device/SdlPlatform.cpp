/*
 * Owns the SDL window and turns SDL's event queue into touches, keys and app events. PollEvents
 * drains the queue once a frame, and Handle sends mouse events to pointer_, finger events straight
 * to Input and changes of visibility or focus to background_. When the queue is empty, the change
 * in background_ is reported and pointer_ plays its next pinch step. Mouse and finger positions
 * are both converted to screen pixels before they are passed on.
 */
#include "engine/device/SdlPlatform.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {

std::unique_ptr<SdlPlatform> SdlPlatform::OpenWindow(const std::string& title, int width, int height, bool fullscreen) {
  // Touches arrive as touches; SDL's copies of them as mouse events would
  // press the same button twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The other direction as well: pointer_ already makes a finger of the mouse, so a second one
  // from SDL would double it.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("cannot start the video system: ") + SDL_GetError());
    return nullptr;
  }
  // With high density allowed, the renderer may have more pixels than the window has points, which
  // is the difference ToPixels makes up for.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window) {
    Log::Error(std::string("cannot open a window: ") + SDL_GetError());
    // SDL counts the starts of a subsystem, so this failure gives back its own; after a success
    // the destructor does.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  return std::unique_ptr<SdlPlatform>(new SdlPlatform(window));
}

SdlPlatform::~SdlPlatform() {
  // The window goes first, while the video system it belongs to is still running.
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vec2 SdlPlatform::ScreenSize() const {
  int w = 0, h = 0;
  SDL_Renderer* renderer = SDL_GetRenderer(window_);
  // Until a renderer exists, or when it reports no usable size, the window's size in points serves
  // instead.
  if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0)
    SDL_GetWindowSize(window_, &w, &h);
  return {float(w), float(h)};
}

// Mouse positions come in window points: with 400 points across 800 pixels, x = 100 becomes 200. A
// window without a size leaves the point unchanged, which avoids a division by zero.
Vec2 SdlPlatform::ToPixels(float x, float y) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  Vec2 pixels = ScreenSize();
  if (w <= 0 || h <= 0) return {x, y};
  return {x * pixels.x / float(w), y * pixels.y / float(h)};
}

// Gives an SDL finger a small number and keeps it until the finger lifts. The key includes the
// touch device, since finger ids are only told apart within one.
int SdlPlatform::FingerFor(int64_t touch, int64_t finger, const Input& input) {
  auto key = std::make_pair(touch, finger);
  if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
  // The lowest number no finger holds, as a phone numbers its touches.
  for (int id = 0;; ++id) {
    // Input is asked as well as the map, because the mouse and pinch fingers never enter fingers_.
    // If Input has a touch 0 and the map holds 1, the new finger gets 2.
    bool taken = input.FindTouch(id) != nullptr;
    for (auto& [k, v] : fingers_) taken = taken || v == id;
    if (!taken) return fingers_[key] = id;
  }
}

void SdlPlatform::PollEvents(Input& input, PlatformEvents& events) {
  // Compared after the drain, so a minimise and a focus loss in the same frame report one pause.
  bool wasBackground = background_;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) events.quit = true;
    if (AsksForRepaint(event)) events.repaint = true;
    Handle(event, input);
  }
  // Focus lost and found again within one frame is no pause at all.
  if (background_ != wasBackground) (background_ ? events.paused : events.resumed) = true;
  // Runs even when no event came, as a pinch needs later frames to move and lift. Coming after the
  // drain, it can start a pinch in the frame of its wheel turn.
  pointer_.Update(input);
}

bool SdlPlatform::AsksForRepaint(const SDL_Event& event) {
  // These events come from the renderer and are not window events, so they are tested before the
  // filter below.
  if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) return true;
  if (event.type != SDL_WINDOWEVENT) return false;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: return true;
    default: return false;
  }
}

void SdlPlatform::Handle(const SDL_Event& event, Input& input) {
  Vec2 screen = ScreenSize();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL made this event from a touch, which already arrives as a finger event.
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      Vec2 p = ToPixels(float(event.button.x), float(event.button.y));
      bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (event.button.button == SDL_BUTTON_LEFT) {
        down ? pointer_.LeftDown(input, p) : pointer_.LeftUp(input, p);
      } else if (event.button.button == SDL_BUTTON_RIGHT) {
        down ? pointer_.RightDown(p) : pointer_.RightUp();
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID)
        pointer_.Motion(input, ToPixels(float(event.motion.x), float(event.motion.y)));
      break;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      int x = 0, y = 0;
      // The x and y of a wheel event are scroll amounts, so the pointer's position is asked for
      // separately.
      SDL_GetMouseState(&x, &y);
      float notches = event.wheel.preciseY;
      // Flipped scrolling reverses the sign; this restores positive as away from the user, which
      // Wheel expects.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      // Over a list the wheel scrolls it, as desktop users expect; elsewhere it pinches.
      Vec2 at = ToPixels(float(x), float(y));
      if (!input.WheelOverUi(at, notches)) pointer_.Wheel(at, notches);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int id = FingerFor(event.tfinger.touchId, event.tfinger.fingerId, input);
      // SDL gives finger positions as fractions of the window: 0.5 on a screen 720 pixels wide is
      // 360. ToPixels would scale them wrongly.
      Vec2 p{event.tfinger.x * screen.x, event.tfinger.y * screen.y};
      if (event.type == SDL_FINGERDOWN) input.InjectDown(id, p);
      if (event.type == SDL_FINGERMOTION) input.InjectMove(id, p);
      if (event.type == SDL_FINGERUP) {
        input.InjectUp(id, p);
        // Frees the number for a later finger; otherwise it would stay taken and the map would
        // keep growing.
        fingers_.erase({event.tfinger.touchId, event.tfinger.fingerId});
      }
      break;
    }
    // Acts on release because a held key repeats its key-down events, and one press should go back
    // only once.
    case SDL_KEYUP: {
      SDL_Keycode key = event.key.keysym.sym;
      if (key == SDLK_ESCAPE || key == SDLK_q || key == SDLK_AC_BACK) input.InjectBackKey();
      break;
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        // A hidden window is as far from the player as a minimised one: an
        // ad's countdown must not run out unseen behind it.
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST: background_ = true; break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED: background_ = false; break;
        default: break;
      }
      break;
    case SDL_DROPFILE:
      if (event.drop.file) {
        input.InjectDroppedFile(event.drop.file);
        // SDL2 leaves the path for the receiver to free, and Input must have been given it first.
        SDL_free(event.drop.file);
      }
      break;
    // Shares the flag with the window events, so a phone's background switch and a focus loss do
    // not count as two pauses.
    case SDL_APP_WILLENTERBACKGROUND: background_ = true; break;
    case SDL_APP_DIDENTERFOREGROUND: background_ = false; break;
    default: break;
  }
}

}  // namespace engine
