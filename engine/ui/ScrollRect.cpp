/*
 * Scrolls by moving the content's anchored y, with positions compared in the viewport's local
 * space, where y grows up. A drag places the content relative to where it began, while Update
 * measures the speed from frame to frame and lets the content coast once the drag ends.
 * ClampOffset supplies the correction that closes a gap, and the drag, wheel, Reveal and Update
 * paths apply it after their own move. Wheel turns and Reveal are ignored during a drag.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Smaller gaps than this are float noise, not something to close.
constexpr float kSlack = 1e-3f;
}  // namespace

RectTransform* ScrollRect::Viewport() const { return viewport_ ? viewport_ : GetComponent<RectTransform>(); }

bool ScrollRect::Spans(Span& content, Span& view) const {
  const RectTransform* viewport = Viewport();
  if (!content_ || !viewport) return false;
  Rect v = viewport->LocalRect();
  view = {v.y, v.y + v.height};
  // The content's local matrix maps its rectangle into its parent, the viewport.
  content_->Validate();
  // All four corners are measured, so the extent stays right when the content is scaled or
  // rotated.
  Vec2 corners[4];
  content_->CornersThrough(content_->GetTransform().LocalMatrix(), corners);
  content = {corners[0].y, corners[0].y};
  for (const Vec2& corner : corners) {
    content.bottom = std::min(content.bottom, corner.y);
    content.top = std::max(content.top, corner.y);
  }
  return true;
}

float ScrollRect::ClampOffset() const {
  Span content, view;
  if (!Spans(content, view)) return 0;
  float offset = 0;
  // Short content and a gap at the top both align the tops. With a view from 0 to 800, content
  // from -220 to 780 moves up 20, and content from 30 to 1030 takes the other branch and moves
  // down 30. That cannot open a gap at the top, since the content is taller than the view.
  if (content.top - content.bottom <= view.top - view.bottom || content.top < view.top) {
    offset = view.top - content.top;
  } else if (content.bottom > view.bottom) {
    offset = view.bottom - content.bottom;
  }
  return std::fabs(offset) > kSlack ? offset : 0;
}

void ScrollRect::MoveContent(float dy) {
  // Skips a needless layout, and lets callers pass a zero ClampOffset when there is no content. A
  // nonzero dy requires content.
  if (dy == 0) return;
  Vec2 p = content_->AnchoredPosition();
  content_->AnchoredPosition({p.x, p.y + dy});
}

float ScrollRect::PointerY(Vec2 screen) const {
  Affine toScreen;
  const RectTransform* viewport = Viewport();
  if (!viewport || !viewport->LocalToScreen(toScreen)) return 0;
  return toScreen.Invert(Vec3(screen)).y;
}

float ScrollRect::VerticalNormalizedPosition() const {
  Span content, view;
  if (!Spans(content, view)) return 1;
  float range = (content.top - content.bottom) - (view.top - view.bottom);
  // With a range of 200, a content bottom 200 below the view's gives 1 and level bottoms give 0.
  // Content that fits has no range and reports 1.
  return range > 0 ? (view.bottom - content.bottom) / range : 1;
}

void ScrollRect::VerticalNormalizedPosition(float position) {
  Span content, view;
  if (!Spans(content, view)) return;
  float range = std::max(0.0f, (content.top - content.bottom) - (view.top - view.bottom));
  velocity_ = 0;
  // The result is not clamped here; the next Update closes any gap, which also takes short content
  // back to the top.
  MoveContent(view.bottom - position * range - content.bottom);
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) { velocity_ = 0; }

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
  if (!content_) return;
  dragging_ = true;
  velocity_ = 0;
  dragStartContent_ = lastPosition_ = content_->AnchoredPosition().y;
  // Measured from the press, not from where the drag was recognised, so the content catches up
  // with the distance the threshold swallowed.
  dragStartPointer_ = PointerY(data.pressPosition);
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  if (!dragging_ || !content_) return;
  float now = content_->AnchoredPosition().y;
  // The target comes from the whole pointer travel, so rounding and clamping do not add up:
  // content starting at 100 with the pointer 40 higher aims for 140, whatever the earlier steps
  // did.
  MoveContent(dragStartContent_ + PointerY(data.position) - dragStartPointer_ - now);
  MoveContent(ClampOffset());
}

// The velocity is kept, and Update coasts on with it.
void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::Reveal(Rect screen) {
  Span content, view;
  if (dragging_ || !Spans(content, view)) return;
  velocity_ = 0;
  // y grows upward in the viewport's space.
  const float top = PointerY({screen.x, screen.y}), bottom = PointerY({screen.x, screen.Max().y});
  // The top is tested first, so a box taller than the viewport that sticks out at both ends shows
  // its top.
  if (top > view.top) {
    MoveContent(view.top - top);
  } else if (bottom < view.bottom) {
    MoveContent(view.bottom - bottom);
  }
  MoveContent(ClampOffset());
  lastPosition_ = content_->AnchoredPosition().y;
}

void ScrollRect::OnScroll(const PointerEventData& data) {
  if (!content_ || dragging_) return;
  velocity_ = 0;
  MoveContent(-data.scrollNotches * kWheelStep);
  MoveContent(ClampOffset());
}

void ScrollRect::Update() {
  if (!content_) return;
  float dt = GetServices().time->DeltaTime();
  float now = content_->AnchoredPosition().y;
  // A frame of zero length would divide by zero. Otherwise the new speed is blended in with a
  // weight of ten times dt, one sixth at 60 frames per second, and replaces the old one fully from
  // a tenth of a second.
  if (dragging_ && dt > 0) {
    // The release speed follows the last few frames, so a finger held
    // still before letting go does not fling the list.
    velocity_ += ((now - lastPosition_) / dt - velocity_) * std::min(1.0f, dt * 10);
  }
  lastPosition_ = now;
  if (!dragging_ && velocity_ != 0) {
    // The power of dt makes the slowdown independent of the frame rate: 1000 units per second
    // become 135 after one second, however many frames that took.
    velocity_ *= std::pow(kDecelerationRate, dt);
    // The decay alone would never reach zero, so a crawl is cut off.
    if (std::fabs(velocity_) < 1) velocity_ = 0;
    MoveContent(velocity_ * dt);
  }
  // Runs even at rest, so content or a viewport that changed size is corrected too. Coasting stops
  // at an end.
  if (float offset = ClampOffset(); offset != 0) {
    MoveContent(offset);
    if (!dragging_) velocity_ = 0;
  }
  // Read after the clamp, so the correction is not taken for finger movement in the next frame.
  lastPosition_ = content_->AnchoredPosition().y;
}

}  // namespace engine
