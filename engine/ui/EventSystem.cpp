/*
 * Follows one finger at a time and turns its phases into pointer events. Process picks the touch
 * and calls Press, Hold or Release, which find the front-most element through RaycastAll and its
 * handler through HandlerFor, then deliver through Send. The handlers found at the press are kept
 * in object references until the release, and data_ carries the pointer's positions between
 * frames. Scroll works apart from this and leaves the press state alone.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/ErrorBoundary.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) const {
  std::vector<RaycastResult> hits;
  canvases_.clear();
  Canvas::CollectRoots(scene_, canvases_);
  for (Canvas* canvas : canvases_) {
    canvas->Walk([&](const Canvas::Node& node) {
      if (!node.rect || (node.clipped && !node.clip.Contains(screen))) return;
      Graphic* graphic = node.object.GetComponent<Graphic>();
      if (!graphic || !graphic->IsActiveAndEnabled() || !graphic->RaycastTarget()) return;
      if (node.rect->ContainsThrough(node.toScreen, screen)) hits.push_back({&node.object, graphic});
    });
  }
  // Walked in drawing order; the last drawn is in front.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

GameObject* EventSystem::FrontMost(Vec2 screen) const {
  std::vector<RaycastResult> hits = RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front().gameObject;
}

PointerHandler* EventSystem::HandlerFor(GameObject* object, PointerEvent kind) {
  for (GameObject* o = object; o; o = o->Parent()) {
    for (size_t i = 0; i < o->ComponentCount(); ++i) {
      auto* handler = dynamic_cast<PointerHandler*>(o->ComponentAt(i));
      // A disabled handler, or one that declines this kind, does not end the search; it goes on to
      // the other components and then the parent.
      if (handler && handler->IsActiveAndEnabled() && handler->Handles(kind)) return handler;
    }
  }
  return nullptr;
}

void EventSystem::Send(PointerHandler* handler, PointerEvent kind, const PointerEventData& data) {
  // A handler may have been disabled or destroyed by an earlier event of this frame.
  if (!handler || !handler->IsActiveAndEnabled()) return;
  ErrorBoundary::Run("a pointer event", handler, [&] { Deliver(handler, kind, data); });
}

void EventSystem::Deliver(PointerHandler* handler, PointerEvent kind, const PointerEventData& data) {
  switch (kind) {
    case PointerEvent::Down: handler->OnPointerDown(data); break;
    case PointerEvent::Up: handler->OnPointerUp(data); break;
    case PointerEvent::Click: handler->OnPointerClick(data); break;
    case PointerEvent::Enter: handler->OnPointerEnter(data); break;
    case PointerEvent::Exit: handler->OnPointerExit(data); break;
    case PointerEvent::InitializePotentialDrag: handler->OnInitializePotentialDrag(data); break;
    case PointerEvent::BeginDrag: handler->OnBeginDrag(data); break;
    case PointerEvent::Scroll: handler->OnScroll(data); break;
    case PointerEvent::Drag: handler->OnDrag(data); break;
    case PointerEvent::EndDrag: handler->OnEndDrag(data); break;
  }
}

void EventSystem::Process() {
  const Touch* touch = nullptr;
  // Once a press is tracked only its finger counts; others are ignored until the release.
  if (tracking_) {
    touch = input_.FindTouch(data_.pointerId);
    // The touch vanished without ending (the game lost focus): no click.
    if (!touch) {
      Release(data_.position, true);
      return;
    }
  } else {
    // The first finger of the player's own; a gesture's made-up fingers are skipped.
    for (int i = 0; i < input_.TouchCount() && !touch; ++i)
      if (!input_.GetTouch(i).gesture) touch = &input_.GetTouch(i);
    // A press starts only on the Began frame, so a finger that was already down is not picked up
    // midway.
    if (touch && touch->phase != TouchPhase::Began) touch = nullptr;
  }
  if (!touch) return;
  switch (touch->phase) {
    case TouchPhase::Began:
      // A finger pressed again before its release was seen: the old press ends first.
      if (tracking_) Release(data_.position, true);
      // Set after the old press is released, because that release still sends events with the old
      // data_.
      data_ = {touch->fingerId, touch->position, {}, touch->position};
      Press(touch->position);
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary: Hold(touch->position, touch->deltaPosition); break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled: Release(touch->position, touch->phase == TouchPhase::Canceled); break;
  }
}

bool EventSystem::Scroll(Vec2 screen, float notches) {
  PointerHandler* handler = HandlerFor(FrontMost(screen), PointerEvent::Scroll);
  if (!handler) return false;
  PointerEventData data;
  data.position = data.pressPosition = screen;
  data.scrollNotches = notches;
  Send(handler, PointerEvent::Scroll, data);
  return true;
}

void EventSystem::Press(Vec2 position) {
  tracking_ = true;
  dragging_ = false;
  GameObject* target = FrontMost(position);
  pressedOnUi_ = target != nullptr;
  // Each kind bubbles on its own, so a press on a button inside a scrolling list can give the
  // button the click and the list the drag. All three are looked up before any event is sent, so a
  // handler that changes the UI does not alter the choice.
  press_ = HandlerFor(target, PointerEvent::Down);
  click_ = HandlerFor(target, PointerEvent::Click);
  drag_ = HandlerFor(target, PointerEvent::Drag);
  Hover(target);
  Send(drag_.Get(), PointerEvent::InitializePotentialDrag, data_);
  Send(press_.Get(), PointerEvent::Down, data_);
}

void EventSystem::Hold(Vec2 position, Vec2 delta) {
  data_.delta = delta;
  data_.position = position;
  if (delta == Vec2()) return;
  // Measured from the press point, not the last frame: from (100, 100), a move to (106, 108) is
  // exactly 10 pixels and still a press, while (107, 108) starts the drag.
  if (!dragging_ && drag_ && Vec2::Distance(position, data_.pressPosition) > kDragThreshold) {
    dragging_ = true;
    // The pressed handler gets its Up now, since Release sends only EndDrag once a drag has begun.
    Send(press_.Get(), PointerEvent::Up, data_);
    press_.Reset();
    click_.Reset();
    Send(drag_.Get(), PointerEvent::BeginDrag, data_);
  }
  // The frame that begins a drag also sends its first Drag.
  if (dragging_) Send(drag_.Get(), PointerEvent::Drag, data_);
  Hover(FrontMost(position));
}

void EventSystem::Release(Vec2 position, bool canceled) {
  // Taken before the position is overwritten, or it would be zero.
  data_.delta = position - data_.position;
  data_.position = position;
  if (dragging_) {
    Send(drag_.Get(), PointerEvent::EndDrag, data_);
  } else {
    Send(press_.Get(), PointerEvent::Up, data_);
    // The click needs the same handler under the finger as at the press, so sliding to another
    // button cancels it, while moving between two children of one button does not. The lookup runs
    // after Up and sees what that handler changed.
    if (!canceled && click_ && HandlerFor(FrontMost(position), PointerEvent::Click) == click_.Get())
      Send(click_.Get(), PointerEvent::Click, data_);
  }
  Hover(nullptr);
  // Cleared after the events, so PointerPressed() still reports a UI press inside the Up, Click,
  // EndDrag and Exit handlers.
  tracking_ = false;
  dragging_ = false;
  press_.Reset();
  click_.Reset();
  drag_.Reset();
}

void EventSystem::Hover(GameObject* object) {
  PointerHandler* handler = HandlerFor(object, PointerEvent::Enter);
  // Moving between children of the same handler sends neither Exit nor Enter.
  if (handler == hover_.Get()) return;
  Send(hover_.Get(), PointerEvent::Exit, data_);
  hover_ = handler;
  Send(handler, PointerEvent::Enter, data_);
}

}  // namespace engine
