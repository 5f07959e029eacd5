// Vertical scrolling of a content rectangle inside a viewport (usually the
// object carrying this and a RectMask): a drag moves the content's anchored
// position, the content coasts on after release and slows down, and it is
// held so that it never leaves a gap at the top or the bottom of the
// viewport. Content shorter than the viewport stays at its top. The content
// is a child of the viewport.
#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vector.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class RectTransform;

class ScrollRect : public PointerHandler {
 public:
  // Share of the speed left after one second of coasting.
  static constexpr float kDecelerationRate = 0.135f;
  // Canvas units the content moves per wheel notch.
  static constexpr float kWheelStep = 120;

  RectTransform* Content() const { return content_; }
  void Content(RectTransform* content) { content_ = content; }
  // Defaults to this object's rectangle.
  RectTransform* Viewport() const;
  void Viewport(RectTransform* viewport) { viewport_ = viewport; }
  // 1 shows the top of the content, 0 the bottom.
  float VerticalNormalizedPosition() const;
  void VerticalNormalizedPosition(float position);
  // Canvas units per second, up positive.
  float Velocity() const { return velocity_; }
  // Scrolls as little as brings a box of screen pixels (a part of the
  // content) wholly into the viewport, or as far as the content goes.
  void Reveal(Rect screen);

  bool Handles(PointerEvent kind) const override {
    return kind == PointerEvent::InitializePotentialDrag || kind == PointerEvent::BeginDrag ||
           kind == PointerEvent::Drag || kind == PointerEvent::EndDrag || kind == PointerEvent::Scroll;
  }
  void OnInitializePotentialDrag(const PointerEventData& data) override;
  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;
  // A notch away from the user shows more of the top.
  void OnScroll(const PointerEventData& data) override;

 protected:
  void Update() override;

 private:
  struct Span {
    float bottom = 0, top = 0;
  };
  // The content's and the viewport's vertical extent in the viewport's space.
  bool Spans(Span& content, Span& view) const;
  // How far the content must move up (positive) or down to close a gap.
  float ClampOffset() const;
  // Moves the content up by dy canvas units.
  void MoveContent(float dy);
  // The pointer's height in the viewport's space.
  float PointerY(Vec2 screen) const;

  RectTransform* content_ = nullptr;
  RectTransform* viewport_ = nullptr;
  bool dragging_ = false;
  float velocity_ = 0;
  float dragStartContent_ = 0;
  float dragStartPointer_ = 0;
  float lastPosition_ = 0;  // the content's height at the end of the last Update
};

}  // namespace engine
