// The undo item's counter, on the setting GameDefine::UNDOITEM.
#pragma once

#include "puzzle/UseCountControl.h"

class UndoUseCount : public UseCountControl {
 protected:
  int32_t StoredCount() const override;
  void StoreCount(int32_t value) override;
};
