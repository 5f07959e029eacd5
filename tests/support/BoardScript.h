// Script lines that solve a dealt board, read off the board's section of a
// dump as a script writer reads it: for each cell in turn, a tap on its
// occupant and one on the block whose home it is.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace testing_support {

class BoardScript {
 public:
  // afterSwap: the seconds left after each pair of taps, for the exchange
  // to play out (it starts 0.3 s after the second tap and slides for 0.3 s).
  static std::string SolvingTaps(const nlohmann::json& board, double afterSwap = 1.0);
};

}  // namespace testing_support
