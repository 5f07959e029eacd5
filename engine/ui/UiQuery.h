// What the scripted driver's dump and the tests read off the UI: every
// active button and text, in hierarchy order, with where it is on screen.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Rect.h"

namespace engine {

class Scene;

struct UiElement {
  enum class Kind { Button, Text };
  Kind kind;
  std::string name;
  std::string path;  // from the scene root, "Canvas/Panel/Button"
  Rect screenRect;   // pixels, top-left origin; zero when not on a canvas
  // A text's words without markup; a button's label (its first active text).
  std::string text;
  bool interactable = true;  // buttons
};

class UiQuery {
 public:
  // Active, enabled buttons and texts of the whole scene, in hierarchy order.
  static std::vector<UiElement> Elements(const Scene& scene);
};

}  // namespace engine
