#include "engine/ui/PointerEvents.h"

namespace engine {

const PointerEvents::Slot& PointerEvents::SlotOf(PointerEvent kind) const {
  static const Slot none;
  switch (kind) {
    case PointerEvent::Down: return down;
    case PointerEvent::Up: return up;
    case PointerEvent::Click: return click;
    case PointerEvent::Enter: return enter;
    case PointerEvent::Exit: return exit;
    case PointerEvent::BeginDrag:
    case PointerEvent::Drag:
    case PointerEvent::EndDrag: return drag ? drag : beginDrag ? beginDrag : endDrag;
    // No slot takes these: a wheel turn or a potential drag bubbles on to a
    // handler of its own (a scroll view).
    case PointerEvent::InitializePotentialDrag:
    case PointerEvent::Scroll: return none;
  }
  return none;
}

}  // namespace engine
