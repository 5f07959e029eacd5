/*
 * Passes the count through to GameDefine, whose setter also writes the store.
 */
#include "puzzle/UndoUseCount.h"

#include "records/GameDefine.h"

int32_t UndoUseCount::StoredCount() const { return GameDefine::UNDOITEM(); }

void UndoUseCount::StoreCount(int32_t value) { GameDefine::UNDOITEM(value); }
