/*
 * Sets which screen side the canvas scales with, at start and whenever the camera's screen size
 * differs from the stored one.
 */
#include "shell/CanvasScaleFix.h"

#include "engine/Engine.h"
#include "engine/input/Camera.h"
#include "engine/ui/Canvas.h"

void CanvasScaleFix::Start() { UpdateResolutionRate(); }

void CanvasScaleFix::Update() {
  if (!(GetEngine().MainCamera().ScreenSize() == _screen)) UpdateResolutionRate();
}

void CanvasScaleFix::UpdateResolutionRate() {
  _screen = GetEngine().MainCamera().ScreenSize();
  auto* scaler = GetComponent<engine::Canvas>();
  if (!scaler || _screen.y <= 0) return;
  float ratio = _screen.x / _screen.y;
  // 720 x 1280 gives 0.5625 and matches the width (0); 1024 x 768 gives 1.33 and matches the
  // height (1).
  scaler->MatchWidthOrHeight(ratio >= kHeightFromRatio ? 1.0f : 0.0f);
}
