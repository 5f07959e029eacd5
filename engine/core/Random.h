// The engine's shared uniform random source; --seed makes a run repeatable.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint32_t seed = 0) : generator_(seed) {}

  void Seed(uint32_t seed) { generator_.seed(seed); }
  // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(generator_);
  }
  // A uniform float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive) {
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(generator_);
  }
  // A uniform float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }
  std::mt19937& Generator() { return generator_; }

 private:
  std::mt19937 generator_;
};

}  // namespace engine
