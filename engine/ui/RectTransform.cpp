/*
 * Computes a UI object's rectangle and Transform position from its anchors, pivot and size, and
 * maps that rectangle to the screen. Validate is the gate: readers of the layout and setters go
 * through it, and it validates the parent first, so a change travels down from the canvas on
 * demand. It compares the parent's identity and version with those last seen, takes in a position
 * written from outside, and calls Compute when something is stale. Compute relies on that order,
 * because it reads the parent's cached rectangle without checking it. The const readers update
 * this cache through mutable fields.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/ui/Canvas.h"

namespace engine {

namespace {
Vec2 Times(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

// Every setter first takes in what changed meanwhile (a moved Transform, a
// new parent), then applies its value and lays out at once.
void RectTransform::AnchorMin(Vec2 v) {
  Validate();
  anchorMin_ = v;
  Compute();
}

void RectTransform::AnchorMax(Vec2 v) {
  Validate();
  anchorMax_ = v;
  Compute();
}

void RectTransform::Pivot(Vec2 v) {
  Validate();
  pivot_ = v;
  Compute();
}

Vec2 RectTransform::AnchoredPosition() const {
  Validate();
  return anchoredPosition_;
}

void RectTransform::AnchoredPosition(Vec2 v) {
  Validate();
  anchoredPosition_ = v;
  Compute();
}

void RectTransform::SizeDelta(Vec2 v) {
  Validate();
  sizeDelta_ = v;
  Compute();
}

void RectTransform::SetAnchorsAndSize(Vec2 anchor, Vec2 size) {
  Validate();
  anchorMin_ = anchorMax_ = anchor;
  sizeDelta_ = size;
  Compute();
}

void RectTransform::Stretch() {
  Validate();
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  // With the anchors at opposite corners, a zero size delta makes the size equal the parent's, and
  // the zero offset then covers it exactly whatever the pivot is.
  sizeDelta_ = {0, 0};
  anchoredPosition_ = {0, 0};
  Compute();
}

void RectTransform::Relayout() {
  Validate();
  Compute();
}

Rect RectTransform::LocalRect() const {
  Validate();
  return rect_;
}

Rect RectTransform::ParentRect() const {
  if (canvas_) return Rect(0, 0, canvas_->Size().x, canvas_->Size().y);
  const GameObject* parent = GetGameObject().Parent();
  const RectTransform* rect = parent ? parent->GetComponent<RectTransform>() : nullptr;
  return rect ? rect->LocalRect() : Rect();
}

void RectTransform::AdoptMovedPosition() const {
  Vec2 now = GetTransform().LocalPosition().XY();
  // An untouched Transform still holds exactly the value Compute stored, so plain equality is
  // enough to spot an outside write.
  if (now == writtenPosition_) return;
  // Only the difference is added, so the anchor part of the position stays out of it: with 370
  // written and an anchored x of 10, a Transform moved to 390 gives 30.
  anchoredPosition_ += now - writtenPosition_;
  writtenPosition_ = now;
}

void RectTransform::Validate() const {
  bool stale = !computed_;
  const GameObject* parent = GetGameObject().Parent();
  // The second half looks again while the parent has no known RectTransform, so one added to it
  // later is picked up.
  if (parent != layoutParent_ || (!canvas_ && parent && !parentRect_)) {
    const RectTransform* rect = parent && !canvas_ ? parent->GetComponent<RectTransform>() : nullptr;
    if (parent != layoutParent_ && computed_) {
      // A new parent: what SetParent did to the position to keep it in the
      // world means nothing for a layout, which is kept as it was.
      writtenPosition_ = GetTransform().LocalPosition().XY();
    }
    if (parent != layoutParent_ || rect != parentRect_) stale = true;
    layoutParent_ = parent;
    parentRect_ = rect;
  }
  uint64_t parentVersion = parentVersion_;
  if (canvas_) {
    canvas_->Refresh();
    parentVersion = canvas_->version_;
  } else if (parentRect_) {
    // Recursion up to the canvas: the parent's version can be trusted as current only after the
    // parent has validated itself.
    parentRect_->Validate();
    parentVersion = parentRect_->version_;
  }
  if (parentVersion != parentVersion_) {
    parentVersion_ = parentVersion;
    stale = true;
  }
  // Must come before Compute, which overwrites the Transform's position and would lose the outside
  // write. Before the first layout there is no written position to compare with.
  if (computed_) AdoptMovedPosition();
  if (stale) Compute();
}

void RectTransform::Compute() const {
  Rect parent = canvas_ ? Rect(0, 0, canvas_->size_.x, canvas_->size_.y) : parentRect_ ? parentRect_->rect_ : Rect();
  // Under a parent 720 wide, anchors 0 to 1, a size delta of -40 and a pivot of 0.5 give a width
  // of 680, a position 360 from the parent's left edge, and a local rectangle from -340 to 340.
  Vec2 size = Times(anchorMax_ - anchorMin_, parent.Size()) + sizeDelta_;
  Vec2 anchorAtPivot = anchorMin_ + Times(anchorMax_ - anchorMin_, pivot_);
  Vec2 position = parent.Min() + Times(anchorAtPivot, parent.Size()) + anchoredPosition_;
  Rect rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
  // Children depend only on this rectangle, which is relative to the pivot, so a mere move leaves
  // the version alone and spares them a new layout. The first layout counts as a change even if
  // the rectangle is empty.
  if (!computed_ || rect != rect_) {
    rect_ = rect;
    ++version_;
  }
  Transform& transform = GetTransform();
  Vec3 local = transform.LocalPosition();
  // Depth is not part of the layout, so z is carried over.
  transform.LocalPosition({position.x, position.y, local.z});
  writtenPosition_ = position;
  computed_ = true;
}

bool RectTransform::LocalToScreen(Affine& out) const {
  Affine local;
  Affine atCanvas;
  const Canvas* top = nullptr;
  for (const GameObject* o = &GetGameObject(); o; o = o->Parent()) {
    // Validating may write the local position, so it has to happen before the matrix is read.
    if (const RectTransform* rect = o->GetComponent<RectTransform>()) rect->Validate();
    local = o->GetTransform().LocalMatrix() * local;
    if (const Canvas* canvas = o->GetComponent<Canvas>()) {
      // The walk goes on to the root and a later hit replaces an earlier one, so the topmost
      // canvas decides the mapping. Matrices above it are left out, because the product is saved
      // here.
      top = canvas;
      atCanvas = local;
    }
  }
  if (!top) return false;
  out = top->CanvasToScreen() * atCanvas;
  return true;
}

void RectTransform::CornersThrough(const Affine& localToScreen, Vec2 out[4]) const {
  Rect r = LocalRect();
  const Vec2 local[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) out[i] = localToScreen.Apply(Vec3(local[i])).XY();
}

void RectTransform::ScreenCorners(Vec2 out[4]) const {
  Affine toScreen;
  if (!LocalToScreen(toScreen)) {
    std::fill(out, out + 4, Vec2());
    return;
  }
  CornersThrough(toScreen, out);
}

Rect RectTransform::BoundsOf(const Vec2 corners[4]) {
  Vec2 lo = corners[0], hi = corners[0];
  for (int i = 1; i < 4; ++i) {
    lo = {std::min(lo.x, corners[i].x), std::min(lo.y, corners[i].y)};
    hi = {std::max(hi.x, corners[i].x), std::max(hi.y, corners[i].y)};
  }
  return Rect::FromMinMax(lo, hi);
}

Rect RectTransform::ScreenRect() const {
  Vec2 corners[4];
  ScreenCorners(corners);
  return BoundsOf(corners);
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  Affine toScreen;
  return LocalToScreen(toScreen) && ContainsThrough(toScreen, screen);
}

bool RectTransform::ContainsThrough(const Affine& localToScreen, Vec2 screen) const {
  // A rectangle squashed to nothing covers no point (and has no inverse).
  if (localToScreen.a * localToScreen.d - localToScreen.b * localToScreen.c == 0) return false;
  // Taking the point into local space tests a rotated rectangle exactly, where its bounding box on
  // screen would also accept the empty corners.
  return LocalRect().Contains(localToScreen.Invert(Vec3(screen)).XY());
}

}  // namespace engine
