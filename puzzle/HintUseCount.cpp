/*
 * Passes the hint count straight to GameDefine, holding no copy.
 */
#include "puzzle/HintUseCount.h"

#include "records/GameDefine.h"

int32_t HintUseCount::StoredCount() const { return GameDefine::HINTITEM(); }

void HintUseCount::StoreCount(int32_t value) { GameDefine::HINTITEM(value); }
