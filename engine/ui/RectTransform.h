// The layout rectangle of a UI object, laid out inside its parent's
// rectangle like this:
//   - anchorMin/anchorMax: corners of the anchor box, as fractions of the
//     parent's rectangle ((0,0) bottom-left, (1,1) top-right);
//   - pivot: the point of this rectangle (fractions of its own size) that
//     sits at the anchor point plus anchoredPosition;
//   - sizeDelta: this rectangle's size minus the anchor box's size (so with
//     equal anchors it is simply the size).
// Units are canvas units (720 across a portrait phone screen); y grows up.
// Scale and rotation are the object's Transform's.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector.h"

namespace engine {

class RectTransform : public Component {
 public:
  Vec2 AnchorMin() const { return anchorMin_; }
  void AnchorMin(Vec2 v);
  Vec2 AnchorMax() const { return anchorMax_; }
  void AnchorMax(Vec2 v);
  Vec2 Pivot() const { return pivot_; }
  void Pivot(Vec2 v);
  Vec2 AnchoredPosition() const { return anchoredPosition_; }
  void AnchoredPosition(Vec2 v);
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SizeDelta(Vec2 v);

  // Convenience for the common case of a fixed-size box on one anchor point.
  void SetAnchorsAndSize(Vec2 anchor, Vec2 size) {
    anchorMin_ = anchorMax_ = anchor;
    sizeDelta_ = size;
    Relayout();
  }
  // Stretches over the whole parent.
  void Stretch() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchoredPosition_ = {0, 0};
    Relayout();
  }

  // This rectangle in its own local space (relative to the pivot).
  Rect LocalRect() const;
  // The rectangle of the parent's RectTransform (or the canvas) in the
  // parent's local space; a zero rectangle when there is none.
  Rect ParentRect() const;
  // The four corners in screen pixels (y down), in the order bottom-left,
  // top-left, top-right, bottom-right; and their bounding box.
  void ScreenCorners(Vec2 out[4]) const;
  Rect ScreenRect() const;
  // Whether a screen point (pixels, y down) lies inside the rectangle.
  bool ContainsScreenPoint(Vec2 screen) const;

  // Writes the Transform's local position from the layout; the engine runs
  // it each frame for parents that changed size (a window resize).
  void Relayout();

 protected:
  void Awake() override { Relayout(); }

 private:
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_;
  Vec2 sizeDelta_{100, 100};
};

}  // namespace engine
