// Pointer events wired to functions, so the scene can react to a press, a
// click or a drag on any element without a component of its own. Only the
// kinds with a function are taken; the rest bubble on to the ancestors.
#pragma once

#include <functional>

#include "engine/ui/PointerHandler.h"

namespace engine {

class PointerEvents : public PointerHandler {
 public:
  using Slot = std::function<void(const PointerEventData&)>;

  Slot down, up, click, enter, exit, beginDrag, drag, endDrag;

  bool Handles(PointerEvent kind) const override { return static_cast<bool>(SlotOf(kind)); }

  void OnPointerDown(const PointerEventData& data) override { Call(down, data); }
  void OnPointerUp(const PointerEventData& data) override { Call(up, data); }
  void OnPointerClick(const PointerEventData& data) override { Call(click, data); }
  void OnPointerEnter(const PointerEventData& data) override { Call(enter, data); }
  void OnPointerExit(const PointerEventData& data) override { Call(exit, data); }
  void OnBeginDrag(const PointerEventData& data) override { Call(beginDrag, data); }
  void OnDrag(const PointerEventData& data) override { Call(drag, data); }
  void OnEndDrag(const PointerEventData& data) override { Call(endDrag, data); }

 private:
  const Slot& SlotOf(PointerEvent kind) const;
  // A copy runs, so a slot may replace itself while it is called.
  static void Call(const Slot& slot, const PointerEventData& data) {
    if (Slot copy = slot) copy(data);
  }
};

}  // namespace engine
