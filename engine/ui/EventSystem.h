// Pointer events of the UI, from the first touch that is no gesture's
// made-up finger: down, up, click, enter, exit and drags go to the front-most
// UI element under the pointer and bubble up its ancestors to the first
// handler of each kind (see PointerHandler).
// The front-most element stops the pointer even when it takes nothing itself,
// so a pop-up's backdrop keeps taps away from the screen below it. A press
// that moves more than kDragThreshold pixels over a drag handler becomes a
// drag and no longer clicks. Processed once per frame, right after input.
#pragma once

#include <vector>

#include "engine/core/Tracked.h"
#include "engine/core/Vector.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class Input;
class Scene;

struct RaycastResult {
  GameObject* gameObject;  // valid during this frame; keep an ObjectRef across frames
  Graphic* graphic;
};

class EventSystem {
 public:
  static constexpr float kDragThreshold = 10;

  EventSystem(Scene& scene, Input& input) : scene_(scene), input_(input) {}

  void Process();
  // Every UI element under the screen point (pixels, y down) that takes
  // pointer hits, front-most first: active, enabled, a raycast target and
  // inside the clip of every RectMask above it.
  std::vector<RaycastResult> RaycastAll(Vec2 screen) const;
  // The wheel at a screen point: the first scroll handler under it takes
  // it; false when there is none.
  bool Scroll(Vec2 screen, float notches);
  // Whether the pointer is held down and its press landed on the UI (the
  // board ignores such touches, also when the UI went away under them).
  bool PointerPressed() const { return tracking_ && pressedOnUi_; }

 private:
  GameObject* FrontMost(Vec2 screen) const;
  // The first live handler of the kind on the object or its ancestors.
  static PointerHandler* HandlerFor(GameObject* object, PointerEvent kind);
  static void Send(PointerHandler* handler, PointerEvent kind, const PointerEventData& data);
  static void Deliver(PointerHandler* handler, PointerEvent kind, const PointerEventData& data);
  void Press(Vec2 position);
  void Hold(Vec2 position, Vec2 delta);
  void Release(Vec2 position, bool canceled);
  void Hover(GameObject* object);

  Scene& scene_;
  Input& input_;
  mutable std::vector<Canvas*> canvases_;
  bool tracking_ = false;
  bool dragging_ = false;
  bool pressedOnUi_ = false;
  PointerEventData data_;
  ObjectRef<PointerHandler> press_;
  ObjectRef<PointerHandler> click_;
  ObjectRef<PointerHandler> drag_;
  ObjectRef<PointerHandler> hover_;
};

}  // namespace engine
