// One exchange of two board cells, as the undo history keeps it. Cells use
// the board's [column, row] naming (column down, row across); the two cells
// are interchangeable, since undoing exchanges them back.
#pragma once

struct TurnData {
  int _column1 = 0;
  int _row1 = 0;
  int _column2 = 0;
  int _row2 = 0;
};
