/*
 * Fits the reference layout to the screen and lists what must be drawn or hit. The getters for
 * scale, size and mapping go through Refresh, which recomputes the cached values only when a
 * setting or the screen has changed. Walk starts from that mapping and hands each child its
 * parent's transform and clip, while CollectRoots finds the canvases to walk.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Camera.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::Awake() {
  RectTransform* rect = GetComponent<RectTransform>();
  if (!rect) rect = GetGameObject().AddComponent<RectTransform>();
  rect->canvas_ = this;
  rect->Stretch();
}

void Canvas::ReferenceResolution(Vec2 size) {
  // Written as a negation so that NaN is refused too; Refresh divides by both numbers.
  if (!(size.x > 0 && size.y > 0)) {
    Log::Warning("a canvas reference resolution needs a positive width and height; kept the old one");
    return;
  }
  reference_ = size;
  dirty_ = true;
}

void Canvas::MatchWidthOrHeight(float weight) {
  match_ = std::clamp(weight, 0.0f, 1.0f);
  dirty_ = true;
}

void Canvas::Refresh() const {
  Vec2 screen = screen_;
  if (Camera* camera = GetServices().mainCamera) screen = camera->ScreenSize();
  if (!dirty_ && screen == screen_) return;
  dirty_ = false;
  screen_ = screen;
  // On a 1440 x 1280 screen with a 720 x 1280 reference the logs are 0.693 and 0. A match of 0.5
  // gives exp(0.347), about 1.41, while Expand takes the smaller log and gives 1.
  float logWidth = std::log(screen.x / reference_.x), logHeight = std::log(screen.y / reference_.y);
  scale_ = mode_ == MatchMode::Expand ? std::exp(std::min(logWidth, logHeight))
                                      : std::exp(logWidth + (logHeight - logWidth) * match_);
  Vec2 size = screen / scale_;
  // A new weight on a screen equal to the reference still gives scale 1, so the version stays and
  // no layout goes stale.
  if (size != size_) {
    size_ = size;
    ++version_;
  }
}

float Canvas::ScaleFactor() const {
  Refresh();
  return scale_;
}

Vec2 Canvas::Size() const {
  Refresh();
  return size_;
}

Affine Canvas::CanvasToScreen() const {
  Refresh();
  Affine m;
  m.a = scale_;
  // Flips y: canvas y 0 lands on screen_.y, the bottom edge, and y Size().y lands on 0.
  m.d = -scale_;
  m.ty = screen_.y;
  return m;
}

Vec2 Canvas::ScreenToCanvasPoint(Vec2 screen) const { return CanvasToScreen().Invert(Vec3(screen)).XY(); }

namespace {

void WalkFrom(GameObject& object, const Affine& parentToScreen, bool clipped, Rect clip, const Canvas::Visitor& visit) {
  if (!object.ActiveInHierarchy() || object.IsDestroying()) return;
  RectTransform* rect = object.GetComponent<RectTransform>();
  if (rect) rect->Validate();
  const Affine toScreen = parentToScreen * object.GetTransform().LocalMatrix();
  // Visited before its own mask is read, so a RectMask clips the children but not its own object.
  visit(Canvas::Node{object, rect, toScreen, clipped, clip});
  RectMask* mask = rect ? object.GetComponent<RectMask>() : nullptr;
  if (mask && mask->IsActiveAndEnabled()) {
    Vec2 corners[4];
    rect->CornersThrough(toScreen, corners);
    Rect own = RectTransform::BoundsOf(corners);
    clip = clipped ? Rect::Intersect(clip, own) : own;
    clipped = true;
  }
  // Index loop: a visitor may add children (never remove them: that is deferred).
  for (size_t i = 0; i < object.ChildCount(); ++i) WalkFrom(*object.Child(i), toScreen, clipped, clip, visit);
}

void CollectFrom(GameObject& object, std::vector<Canvas*>& out) {
  if (!object.ActiveInHierarchy() || object.IsDestroying()) return;
  if (Canvas* canvas = object.GetComponent<Canvas>()) {
    if (canvas->IsActiveAndEnabled()) out.push_back(canvas);
    // Stops at a disabled canvas too, so canvases nested below it never become roots.
    return;
  }
  for (size_t i = 0; i < object.ChildCount(); ++i) CollectFrom(*object.Child(i), out);
}

}  // namespace

void Canvas::Walk(const Visitor& visit) const {
  // The canvas's own object sits in canvas space as it is: its parents, if
  // any, belong to the world and do not move the screen.
  WalkFrom(GetGameObject(), CanvasToScreen(), false, Rect(), visit);
}

void Canvas::CollectRoots(const Scene& scene, std::vector<Canvas*>& out) {
  const size_t first = out.size();
  for (size_t i = 0; i < scene.RootCount(); ++i) CollectFrom(*scene.Root(i), out);
  // Sorts only what this call appended; being stable, it keeps hierarchy order among equal orders.
  std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder_ < b->sortingOrder_; });
}

}  // namespace engine
