/*
 * Keep stores both placements and Apply, run from Keep, on enabling and on every update, writes
 * the fitting one to the box only when the choice changes.
 */
#include "engine/ui/AspectPlacement.h"

#include "engine/core/Services.h"
#include "engine/input/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void AspectPlacement::Keep(const Placement& landscape) {
  auto* rect = GetComponent<RectTransform>();
  if (!rect) return;
  portrait_ = {rect->AnchorMin(), rect->AnchorMax(), rect->Pivot(), rect->AnchoredPosition(), rect->SizeDelta()};
  wide_ = landscape;
  kept_ = true;
  // Forces Apply to write the new placement even if the window's shape has not changed since the
  // last one.
  applied_ = false;
  Apply();
}

void AspectPlacement::Apply() {
  const Camera* camera = GetServices().mainCamera;
  auto* rect = GetComponent<RectTransform>();
  // Leaves applied_ as it is, so without a camera a later update tries again.
  if (!kept_ || !camera || !rect) return;
  const bool landscape = camera->Landscape();
  if (applied_ && landscape == landscape_) return;
  applied_ = true;
  landscape_ = landscape;
  const Placement& p = landscape ? wide_ : portrait_;
  rect->AnchorMin(p.anchorMin);
  rect->AnchorMax(p.anchorMax);
  rect->Pivot(p.pivot);
  rect->SizeDelta(p.size);
  rect->AnchoredPosition(p.position);
}

}  // namespace engine
