// One stage of a category record (ClearStageData).
#pragma once

#include <cstdint>

struct StagePlayData {
  int32_t _stageNum = 0;     // 1-based
  int32_t _type = 0;         // StageType from the stage table
  int32_t _state = 0;        // 0 = locked, 1 = open, 2 = cleared
  int32_t _correctData = 0;  // the result; 0 in a placeholder
};
