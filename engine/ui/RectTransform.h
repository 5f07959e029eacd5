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
//
// The layout writes the Transform's local position, so the ordinary local
// matrices from the canvas down map a UI object's local space (origin at its
// pivot) to canvas space (origin at the screen's bottom-left corner). The
// result is cached and brought up to date whenever it is read after a change
// of the parent's rectangle, of the parent itself or of the screen size, so
// a window resize or a re-parented template lays out again without a pass
// over every object. A Transform position written directly (a tween) is kept
// and read back as the new anchored position.
#pragma once

#include <cstdint>

#include "engine/core/Anchored.h"
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"

namespace engine {

class Canvas;

class RectTransform final : public Anchored {
 public:
  Vec2 AnchorMin() const { return anchorMin_; }
  void AnchorMin(Vec2 v);
  Vec2 AnchorMax() const { return anchorMax_; }
  void AnchorMax(Vec2 v);
  Vec2 Pivot() const { return pivot_; }
  void Pivot(Vec2 v);
  Vec2 AnchoredPosition() const override;
  void AnchoredPosition(Vec2 v) override;
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SizeDelta(Vec2 v);

  // Convenience for the common case of a fixed-size box on one anchor point.
  void SetAnchorsAndSize(Vec2 anchor, Vec2 size);
  // Stretches over the whole parent.
  void Stretch();

  // This rectangle in its own local space (relative to the pivot).
  Rect LocalRect() const;
  // The rectangle of the parent's RectTransform (or, for the canvas, the
  // screen in canvas units) in the parent's local space; a zero rectangle
  // when there is none.
  Rect ParentRect() const;
  // The four corners in screen pixels (y down), in the order bottom-left,
  // top-left, top-right, bottom-right; and their bounding box. All at (0, 0)
  // for an object that is not below a Canvas.
  void ScreenCorners(Vec2 out[4]) const;
  Rect ScreenRect() const;
  // Whether a screen point (pixels, y down) lies inside the rectangle.
  bool ContainsScreenPoint(Vec2 screen) const;
  // The same through a mapping the caller already holds.
  bool ContainsThrough(const Affine& localToScreen, Vec2 screen) const;
  // This object's local space to screen pixels, through its canvas; none
  // (false) when no Canvas is above it.
  bool LocalToScreen(Affine& out) const;
  // The corners as ScreenCorners gives them, through a mapping the caller
  // already holds (the canvas walk carries it down the hierarchy).
  void CornersThrough(const Affine& localToScreen, Vec2 out[4]) const;

  // Lays out again now. Setters call it; readers bring a stale layout up to
  // date on their own, so nobody else has to.
  void Relayout();
  // Brings the layout up to date if the parent, its rectangle or the screen
  // changed since it was last computed; cheap when nothing did.
  void Validate() const;

  // The bounding box of four screen points, as ScreenRect gives it.
  static Rect BoundsOf(const Vec2 corners[4]);

 protected:
  void Awake() override { Relayout(); }

 private:
  friend class Canvas;

  // Takes a Transform position written by someone else as the anchored position.
  void AdoptMovedPosition() const;
  void Compute() const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  mutable Vec2 anchoredPosition_;
  Vec2 sizeDelta_{100, 100};

  // The canvas this object carries (it then covers the screen), if any.
  Canvas* canvas_ = nullptr;
  // The cached layout and what it was computed from.
  mutable Rect rect_;
  mutable Vec2 writtenPosition_;
  mutable bool computed_ = false;
  mutable uint64_t version_ = 0;
  mutable const GameObject* layoutParent_ = nullptr;
  mutable const RectTransform* parentRect_ = nullptr;
  mutable uint64_t parentVersion_ = 0;
};

}  // namespace engine
