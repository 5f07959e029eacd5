// The hint item's counter, on the setting GameDefine::HINTITEM.
#pragma once

#include "puzzle/UseCountControl.h"

class HintUseCount : public UseCountControl {
 protected:
  int32_t StoredCount() const override;
  void StoreCount(int32_t value) override;
};
