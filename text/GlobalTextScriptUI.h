// A GlobalTextScript that writes its text into the UI text on its object.
#pragma once

#include "text/GlobalTextScript.h"

namespace engine {
class Text;
}

class GlobalTextScriptUI : public GlobalTextScript {
 public:
  // The UI text on this object; found before the first frame.
  engine::Text* m_Label = nullptr;

 protected:
  void Start() override;
  void OnSetTextLabel() override;
  // m_Label, looked up now if the first frame has not come yet.
  engine::Text* Label();
};
