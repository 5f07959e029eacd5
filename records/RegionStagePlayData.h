// One stage of a region's progress record: its grid and type, copied once
// from the stage table, and the player's state and best result.
#pragma once

#include <cstdint>

// NORMAL stages open when the one before is cleared; AD stages are opened by
// watching a rewarded video.
enum class StageType : int32_t { NORMAL = 0, AD = 1 };

// ADUNLOCK: an ad stage that a rewarded video may open.
enum class StageCellState : int32_t { LOCK = 0, UNLOCK = 1, ADUNLOCK = 2, CLEAR = 3 };

class RegionStagePlayData {
 public:
  // 1-based; equals the record's position in its list plus 1.
  int32_t StageNum() const { return _stageNum; }
  void StageNum(int32_t value) { _stageNum = value; }
  // The board's column count: blocks down (x of the stage table's pair).
  int32_t Column() const { return _column; }
  void Column(int32_t value) { _column = value; }
  // The board's row count: blocks across (y of the stage table's pair).
  int32_t Row() const { return _row; }
  void Row(int32_t value) { _row = value; }
  int32_t ExceptBlockCount() const { return _exceptBlockCount; }
  void ExceptBlockCount(int32_t value) { _exceptBlockCount = value; }
  StageType Type() const { return _type; }
  void Type(StageType value) { _type = value; }
  StageCellState State() const { return _state; }
  void State(StageCellState value) { _state = value; }
  // The miss count of the best clear (lower is better); -1 for a stage never
  // opened, 0 once opened.
  int32_t CorrectCount() const { return _correctCount; }
  void CorrectCount(int32_t value) { _correctCount = value; }

  // The stars a cleared stage's result shows: three without a miss, two
  // for one, one for any other count (a damaged negative one too).
  static int StarsFor(int32_t correctCount) { return correctCount == 0 ? 3 : correctCount == 1 ? 2 : 1; }

  bool operator==(const RegionStagePlayData&) const = default;

 private:
  int32_t _stageNum = 0;
  int32_t _column = 0;
  int32_t _row = 0;
  int32_t _exceptBlockCount = 0;
  StageType _type = StageType::NORMAL;
  StageCellState _state = StageCellState::LOCK;
  int32_t _correctCount = 0;
};
