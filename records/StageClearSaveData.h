// One category's record (ClearStageData): its stage count and stages.
#pragma once

#include <cstdint>
#include <vector>

#include "records/StagePlayData.h"

struct StageClearSaveData {
  int32_t _TotalStageCount = 0;
  std::vector<StagePlayData> _stagePlayDatas;  // in stage order
};
