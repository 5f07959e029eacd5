// One region's progress record: its travel state and its stage records.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "records/RegionStagePlayData.h"

class RegionSaveData {
 public:
  // As the stage table gave it when the record was made, or as stored; not
  // compared with the number of stage records.
  int32_t TotalStageCount() const { return _totalStageCount; }
  void TotalStageCount(int32_t value) { _totalStageCount = value; }
  // A TravelState value.
  int32_t RegionState() const { return _regionState; }
  void RegionState(int32_t value) { _regionState = value; }
  // In stage order: stage n is at position n - 1.
  std::vector<RegionStagePlayData>& StagePlayDatas() { return _stagePlayDatas; }
  const std::vector<RegionStagePlayData>& StagePlayDatas() const { return _stagePlayDatas; }

  // The region's progress as the player sees it: stages cleared, and the
  // stars they earned out of three a stage.
  int ClearedStageCount() const {
    return static_cast<int>(std::ranges::count_if(
        _stagePlayDatas, [](const RegionStagePlayData& stage) { return stage.State() == StageCellState::CLEAR; }));
  }
  int StarCount() const {
    int stars = 0;
    for (const RegionStagePlayData& stage : _stagePlayDatas)
      if (stage.State() == StageCellState::CLEAR) stars += RegionStagePlayData::StarsFor(stage.CorrectCount());
    return stars;
  }

  bool operator==(const RegionSaveData&) const = default;

 private:
  int32_t _totalStageCount = 0;
  int32_t _regionState = 0;
  std::vector<RegionStagePlayData> _stagePlayDatas;
};
