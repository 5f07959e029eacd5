// The undo history of the stage being played: every exchange on the board
// (the player's, a hint's, a re-deal's), newest on top, with no size limit.
#pragma once

#include <vector>

#include "puzzle/TurnData.h"

class HistoryPlayData {
 public:
  void PushTurnData(int column1, int row1, int column2, int row2) {
    _playData.push_back(TurnData{column1, row1, column2, row2});
  }
  // Removes and answers the newest exchange; callers check GetSize() first.
  TurnData PopTurnData() {
    TurnData top = _playData.back();
    _playData.pop_back();
    return top;
  }
  void InitPlayData() { _playData.clear(); }
  int GetSize() const { return static_cast<int>(_playData.size()); }
  // Oldest first, as a stored board keeps them.
  const std::vector<TurnData>& Turns() const { return _playData; }

 private:
  std::vector<TurnData> _playData;
};
