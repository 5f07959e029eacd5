// A label whose text carries a number in its {0}, such as "Stage {0}".
#pragma once

#include <cstdint>

#include "text/GlobalTextScriptUI.h"

class CustomGlobalTextScriptUI : public GlobalTextScriptUI {
 public:
  // 1 once SetData gave a number; 0 shows the text as it stands.
  int32_t m_case = 0;
  int32_t m_data1 = 0;

  // Fills `data` into the placeholder and shows it at once, even before
  // the first frame.
  void SetData(int32_t data);

 protected:
  void OnSetTextLabel() override;
};
