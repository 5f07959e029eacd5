/*
 * Writes the taps that solve a board by playing the exchanges on its own copy of the layout. After
 * each pair of taps the copy is updated, so later taps aim at where the blocks will be by then.
 */
#include "tests/support/BoardScript.h"

#include <map>
#include <utility>

namespace testing_support {

std::string BoardScript::SolvingTaps(const nlohmann::json& board, double afterSwap) {
  using Cell = std::pair<int, int>;
  std::map<Cell, Cell> homeOf;                     // current cell -> home of the block there
  std::map<Cell, std::pair<float, float>> centre;  // current cell -> where to tap it
  for (const auto& cell : board["cells"]) {
    Cell at{cell["current"][0], cell["current"][1]};
    homeOf[at] = {cell["home"][0], cell["home"][1]};
    const auto& r = cell["rect"];
    // A rect is x, y, width, height: 10, 20, 40, 60 is tapped at 30, 50.
    centre[at] = {r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2};
  }
  std::string script;
  auto tap = [&](Cell c) {
    script += "tap " + std::to_string(centre[c].first) + " " + std::to_string(centre[c].second) + "\nwait 0.1\n";
  };
  for (auto& [cell, home] : homeOf) {
    if (home == cell) continue;
    Cell other;
    for (const auto& [at, h] : homeOf)
      if (h == cell) other = at;
    tap(cell);
    tap(other);
    script += "wait " + std::to_string(afterSwap) + "\n";
    // This cell is now settled, so later partners lie further on. A cycle of three takes two
    // exchanges.
    std::swap(homeOf[cell], homeOf[other]);
  }
  return script;
}

}  // namespace testing_support
