// The board the player was in the middle of, kept so that a closed, killed
// or powerless game offers it again at the next start: where every block
// lies, the counts of the play so far, the undo history, the items spent on
// the board and the seconds played. It is one checked text of the store
// (SmartPrefs), so an edit outside the game fails its check like any other
// entry's; a record that fails or does not read is dropped with a log line
// and nothing else is touched.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

struct StageInProgress {
  // The stored key of the record.
  static constexpr const char* kKey = "ts_board_in_progress";
  // What a record may hold: the largest grids the stage tables know, and a
  // history no longer than a player could make in a sitting.
  static constexpr int kMaxSide = 16;
  static constexpr size_t kMaxHistory = 100000;

  // The items, in the order itemsSpent counts them.
  enum Item { Hint, Grid, Undo, Colour, ItemCount };

  std::string region;
  // 0-based, as the board counts its stages.
  int stage = 0;
  int columns = 0;
  int rows = 0;
  // The home index (column * rows + row) of the block on each cell, in
  // reading order: column outer, row inner.
  std::vector<int> cells;
  int swaps = 0;
  int misses = 0;
  // The score this board has earned so far (already part of the total).
  int score = 0;
  float playTime = 0;
  // The undo history, oldest first: each exchange's two cells.
  std::vector<std::array<int, 4>> history;
  std::array<int, ItemCount> itemsSpent{};
  // The reference picture's helpers bought on this board stay on it.
  bool gridShown = false;
  bool colourShown = false;

  std::string ToText() const;
  // Nothing (and why) when the text is not a record this game could have
  // written: bad JSON, a missing or out-of-range field, cells that are not
  // each block exactly once, a history step off the grid.
  static std::optional<StageInProgress> FromText(const std::string& text, std::string& why);

  // Stores the record in place of the last one.
  static void Store(const StageInProgress& record);
  // The stored record; nothing when there is none. One that fails its check
  // or does not read is dropped, with a log line.
  static std::optional<StageInProgress> Load();
  static void Forget();
};
