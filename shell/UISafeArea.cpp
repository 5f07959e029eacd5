/*
 * Turns the device's safe area into panel anchors, and skips the work when the area equals the
 * last one recorded.
 */
#include "shell/UISafeArea.h"

#include "engine/Engine.h"
#include "engine/device/Device.h"
#include "engine/ui/RectTransform.h"

void UISafeArea::Awake() {
  Panel = GetComponent<engine::RectTransform>();
  Refresh();
}

void UISafeArea::Refresh() {
  engine::Rect safe = GetSafeArea();
  if (!(safe == LastSafeArea)) ApplySafeArea(safe);
}

void UISafeArea::ApplySafeArea(engine::Rect r) {
  LastSafeArea = r;
  engine::Vec2 screen = GetEngine().GetDevice().ScreenSize();
  if (!Panel || screen.x <= 0 || screen.y <= 0) return;
  // On a 1000 by 2000 screen, an area starting at y 100 with height 1800 gives vertical anchors of
  // 0.05 and 0.95.
  Panel->AnchorMin({r.x / screen.x, r.y / screen.y});
  Panel->AnchorMax({(r.x + r.width) / screen.x, (r.y + r.height) / screen.y});
}

engine::Rect UISafeArea::GetSafeArea() const { return GetEngine().GetDevice().SafeArea(); }
