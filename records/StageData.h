// One row of a region's stage table: what a stage is made of. The board never
// reads these rows; the region records copy them once (records/).
#pragma once

#include <cstdint>
#include <string>

class StageData {
 public:
  StageData(int32_t stageNum, int32_t stageType, int32_t column, int32_t row, int32_t exceptCount)
      : _stageNum(stageNum), _stageType(stageType), _column(column), _row(row), _exceptCount(exceptCount) {}

  // The number written in the line; lookups go by position, never by this.
  int32_t StageNum() const { return _stageNum; }
  void StageNum(int32_t value) { _stageNum = value; }
  // StageType: 0 = NORMAL, 1 = AD (opened by a rewarded video).
  int32_t StageType() const { return _stageType; }
  void StageType(int32_t value) { _stageType = value; }
  // Blocks across the photograph.
  int32_t Column() const { return _column; }
  void Column(int32_t value) { _column = value; }
  // Blocks down the photograph.
  int32_t Row() const { return _row; }
  void Row(int32_t value) { _row = value; }
  // Blocks that start the stage already home (the board caps it).
  int32_t ExceptCount() const { return _exceptCount; }
  void ExceptCount(int32_t value) { _exceptCount = value; }

  bool operator==(const StageData&) const = default;

  // The stage's photograph, "Pictures/{0}/{1}_{2,3:000}": the folder in
  // lower case, the stage number (1-based) with at least three digits.
  static std::string PictureName(const std::string& region, int stageNumber);
  // Its small copy on the stage list, "Pictures/{0}/Cells/{1}_{2,3:000}"
  // (tools/make-cell-pictures); a cell without one shows the photograph.
  static std::string CellPictureName(const std::string& region, int stageNumber);

 private:
  int32_t _stageNum;
  int32_t _stageType;
  int32_t _column;
  int32_t _row;
  int32_t _exceptCount;
};
