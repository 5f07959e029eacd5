// The root of a UI tree: it covers the whole screen in canvas units and
// scales them to pixels so that the layout made for the 720 x 1280 reference
// screen fits any other. The scale blends between matching the width and
// matching the height logarithmically, as phone UIs usually do:
//   scale = exp(lerp(log(W / refW), log(H / refH), matchWidthOrHeight)).
// Canvas space has its origin at the screen's bottom-left corner, y up.
// Canvases draw after the world, by sorting order and, within one order, in
// hierarchy order; a Canvas below another one is laid out as a plain
// rectangle of the outer one.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"
#include "engine/render/DrawLayer.h"

namespace engine {

class RectTransform;
class Scene;

// A layer root: its tree is drawn by the UI layer (CanvasPass), not the world.
class Canvas : public LayerRoot {
 public:
  // One object met by Walk, with its local-to-screen mapping and the clip
  // that the RectMasks above it impose.
  struct Node {
    GameObject& object;
    RectTransform* rect;  // none for a plain object inside the tree
    const Affine& toScreen;
    bool clipped;
    Rect clip;  // screen pixels, top-left origin
  };
  using Visitor = std::function<void(const Node&)>;

  Vec2 ReferenceResolution() const { return reference_; }
  // Sizes without area are refused with a log line.
  void ReferenceResolution(Vec2 size);
  // How the reference screen is fitted: by the blend below, or (Expand) whole
  // on every screen, by the width on screens narrower than it and by the
  // height on wider ones, as the main camera fits the world.
  enum class MatchMode { MatchWidthOrHeight, Expand };
  MatchMode ScreenMatchMode() const { return mode_; }
  void ScreenMatchMode(MatchMode mode) {
    mode_ = mode;
    dirty_ = true;
  }
  float MatchWidthOrHeight() const { return match_; }
  // 0 matches the width, 1 the height; clamped to that range.
  void MatchWidthOrHeight(float weight);
  // Higher orders draw later and take the pointer first, wherever the
  // canvas sits in the hierarchy (an overlay that must cover everything).
  int SortingOrder() const { return sortingOrder_; }
  void SortingOrder(int order) { sortingOrder_ = order; }

  // Pixels per canvas unit.
  float ScaleFactor() const;
  // The screen in canvas units.
  Vec2 Size() const;
  // Canvas units (y up) to screen pixels (y down).
  Affine CanvasToScreen() const;
  Vec2 ScreenToCanvasPoint(Vec2 screen) const;

  // Every active object of this canvas depth-first in hierarchy order (its
  // drawing order), the canvas's own object first; inactive subtrees are skipped.
  void Walk(const Visitor& visit) const;
  // The active, enabled canvases that no other canvas contains, by sorting
  // order, then in hierarchy order.
  static void CollectRoots(const Scene& scene, std::vector<Canvas*>& out);

 protected:
  void Awake() override;

 private:
  friend class RectTransform;

  // Picks up the current screen size; a new canvas size lays everything out again.
  void Refresh() const;

  Vec2 reference_{720, 1280};
  float match_ = 0;
  MatchMode mode_ = MatchMode::MatchWidthOrHeight;
  int sortingOrder_ = 0;
  mutable bool dirty_ = true;
  mutable Vec2 screen_{720, 1280};
  mutable float scale_ = 1;
  mutable Vec2 size_{720, 1280};
  // Rises with every change of Size(), so the layout below knows it is stale.
  mutable uint64_t version_ = 0;
};

}  // namespace engine
