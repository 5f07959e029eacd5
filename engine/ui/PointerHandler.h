// A component that takes pointer events from the EventSystem. An event goes
// to the front-most UI element under the pointer and bubbles up its
// ancestors to the first enabled handler that takes that kind of event, so a
// button inside a scrolled list takes the click while the list takes the drag.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

enum class PointerEvent { Down, Up, Click, Enter, Exit, InitializePotentialDrag, BeginDrag, Drag, EndDrag, Scroll };

struct PointerEventData {
  int pointerId = 0;
  Vec2 position;            // screen pixels, y down
  Vec2 delta;               // since the previous frame
  Vec2 pressPosition;       // where the pointer went down
  float scrollNotches = 0;  // a wheel's turn, positive away from the user
};

class PointerHandler : public Component {
 public:
  // Which kinds this handler takes; the others pass on to its ancestors.
  virtual bool Handles(PointerEvent kind) const = 0;

  virtual void OnPointerDown(const PointerEventData& /*data*/) {}
  // Sent to whoever took the down, wherever the pointer is now.
  virtual void OnPointerUp(const PointerEventData& /*data*/) {}
  // Released over the element that took the down, without a drag between.
  virtual void OnPointerClick(const PointerEventData& /*data*/) {}
  virtual void OnPointerEnter(const PointerEventData& /*data*/) {}
  virtual void OnPointerExit(const PointerEventData& /*data*/) {}
  // The pointer went down over a drag handler: a scrolled list stops coasting.
  virtual void OnInitializePotentialDrag(const PointerEventData& /*data*/) {}
  // The pointer moved past the drag threshold; the press no longer clicks.
  virtual void OnBeginDrag(const PointerEventData& /*data*/) {}
  virtual void OnDrag(const PointerEventData& /*data*/) {}
  virtual void OnEndDrag(const PointerEventData& /*data*/) {}
  // The desktop's wheel turned over the element.
  virtual void OnScroll(const PointerEventData& /*data*/) {}
};

}  // namespace engine
