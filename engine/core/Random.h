// The engine's shared uniform random source; --seed makes a run repeatable.
//
// Generator and distributions are the game's own, so that a seed deals the
// same board on every platform: the standard library's distributions differ
// between its implementations (and size_t's width between platforms), even
// where its generators do not. The generator is PCG32 (XSH RR, 64-bit
// state); integers in a range are drawn by multiplying and rejecting the
// few values that would favour some results (no modulo bias).
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint32_t seed = 0) { Seed(seed); }

  void Seed(uint32_t seed) {
    state_ = 0;
    Next();
    state_ += seed;
    Next();
  }
  // The next 32 uniform bits.
  uint32_t Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + kIncrement;
    auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rotation = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
  }
  // A uniform integer in [0, bound); 0 when bound is 0.
  uint32_t Below(uint32_t bound) {
    if (bound == 0) return 0;
    uint64_t product = uint64_t(Next()) * bound;
    auto low = static_cast<uint32_t>(product);
    if (low < bound) {
      // The low words below 2^32 mod bound would make some results likelier.
      uint32_t threshold = uint32_t(-bound) % bound;
      while (low < threshold) {
        product = uint64_t(Next()) * bound;
        low = static_cast<uint32_t>(product);
      }
    }
    return static_cast<uint32_t>(product >> 32);
  }
  // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<uint32_t>(int64_t(maxExclusive) - minInclusive);
    return static_cast<int>(int64_t(minInclusive) + Below(span));
  }
  // A uniform float in [minInclusive, maxInclusive] (24 bits of it, as a float holds).
  float Range(float minInclusive, float maxInclusive) {
    float unit = float(Next() >> 8) * (1.0f / 16777215.0f);
    return minInclusive + (maxInclusive - minInclusive) * unit;
  }
  // A uniform float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  // PCG32's stream 54 (the increment is odd: 2 * 54 + 1).
  static constexpr uint64_t kIncrement = 109;
  uint64_t state_ = 0;
};

}  // namespace engine
