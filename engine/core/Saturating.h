// Counters kept between runs (starts, seconds played, the score, stages
// played) stop at the limit of their type rather than wrap around: a stored
// count at its maximum, reached or edited in, stays there.
#pragma once

#include <concepts>
#include <limits>

namespace engine {

template <std::integral Int>
constexpr Int SaturatingAdd(Int value, Int amount) {
  Int sum{};
  if (!__builtin_add_overflow(value, amount, &sum)) return sum;
  return amount > 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

}  // namespace engine
