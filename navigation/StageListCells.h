// The stage list's cells as the board changes them after a clear; the stage
// list answers.
#pragma once

#include <string>

class StageListCells {
 public:
  virtual ~StageListCells() = default;

  virtual const std::string& CurrentCategoryName() const = 0;
  virtual int CurrentCategoryTotalStageCount() const = 0;
  virtual int StageCellCount() const = 0;
  // Cells by 0-based index.
  virtual void SetStageCellState(int stageNum, int state) = 0;
  virtual void SetStageCellFrame(int stageNum, int grade) = 0;
};
