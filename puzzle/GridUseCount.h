// The grid item's counter, on the setting GameDefine::GRIDITEM.
#pragma once

#include "puzzle/UseCountControl.h"

class GridUseCount : public UseCountControl {
 protected:
  int32_t StoredCount() const override;
  void StoreCount(int32_t value) override;
};
