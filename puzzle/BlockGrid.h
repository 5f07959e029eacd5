// The cells of a board, [column, row] with the column index running down
// and the row index across, each holding one block (or none); iteration
// visits them in reading order, column outer and row inner.
#pragma once

#include <algorithm>
#include <vector>

template <class T>
class BlockGrid {
 public:
  // Empties the grid and gives it this size (a negative count is 0).
  void Assign(int columns, int rows) {
    columns_ = std::max(columns, 0);
    rows_ = std::max(rows, 0);
    cells_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), nullptr);
  }
  void Clear() { Assign(0, 0); }
  int Rows() const { return rows_; }
  bool Contains(int column, int row) const { return column >= 0 && row >= 0 && column < columns_ && row < rows_; }
  // None outside the grid.
  T* At(int column, int row) const { return Contains(column, row) ? cells_[Index(column, row)] : nullptr; }
  void Set(int column, int row, T* block) {
    if (Contains(column, row)) cells_[Index(column, row)] = block;
  }
  auto begin() const { return cells_.begin(); }
  auto end() const { return cells_.end(); }

 private:
  size_t Index(int column, int row) const {
    return static_cast<size_t>(column) * static_cast<size_t>(rows_) + static_cast<size_t>(row);
  }

  std::vector<T*> cells_;
  int columns_ = 0;
  int rows_ = 0;
};
