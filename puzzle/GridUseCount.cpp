/*
 * Passes the grid count straight to GameDefine, holding no copy.
 */
#include "puzzle/GridUseCount.h"

#include "records/GameDefine.h"

int32_t GridUseCount::StoredCount() const { return GameDefine::GRIDITEM(); }

void GridUseCount::StoreCount(int32_t value) { GameDefine::GRIDITEM(value); }
