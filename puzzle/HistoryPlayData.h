// The undo history of the stage being played: every exchange on the board
// (the player's, a hint's, a re-deal's), newest on top, with no size limit.
#pragma once

#include <stack>

#include "puzzle/TurnData.h"

class HistoryPlayData {
 public:
  void PushTurnData(int column1, int row1, int column2, int row2) {
    _playData.push(TurnData{column1, row1, column2, row2});
  }
  // Removes and answers the newest exchange; callers check GetSize() first.
  TurnData PopTurnData() {
    TurnData top = _playData.top();
    _playData.pop();
    return top;
  }
  void InitPlayData() { _playData = {}; }
  int GetSize() const { return static_cast<int>(_playData.size()); }

 private:
  std::stack<TurnData> _playData;
};
