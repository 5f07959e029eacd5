// Fits its UI panel to the part of the screen that no notch or rounded
// corner covers. Applied once, when the panel is made.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Rect.h"

namespace engine {
class RectTransform;
}

class UISafeArea : public engine::Component {
 public:
  engine::RectTransform* Panel = nullptr;
  // Pixels from the screen's lower-left corner, as phones report it.
  engine::Rect LastSafeArea;

  void Refresh();
  // The panel's anchors become the safe area's corners as fractions of the screen.
  void ApplySafeArea(engine::Rect r);
  engine::Rect GetSafeArea() const;

 protected:
  void Awake() override;
};
