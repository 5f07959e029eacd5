// The board as a stage cell starts its stage; the board answers.
#pragma once

#include <string>

class StageBoard {
 public:
  virtual ~StageBoard() = default;

  // False when the stage's photograph cannot be shown.
  virtual bool MakeBoard(int columnCount, int rowCount, const std::string& categoryName, int stageNum) = 0;
  // Opens the stages after clearedStage (0-based) that are still locked.
  virtual void OpenFollowingStages(const std::string& region, int clearedStage) = 0;
};
