// A text of a screen that follows the language: it registers with
// LangManager before its first frame and refreshes on every change.
// TextID is the line of the text table; below 0 the object has no text.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

class GlobalTextScript : public engine::Component {
 public:
  int32_t TextID = -1;

  // Refreshes the label when it has a text.
  void OnSetText();

 protected:
  void Start() override;
  virtual void OnSetTextLabel() {}
};
