// The random source gives one sequence for a seed on every platform: the
// generator is PCG32 (its published outputs), and the ranges drawn from it
// are pinned here, as the browser build must draw them too.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"

using engine::Random;

TEST(RandomTest, TheGeneratorIsPcg32AsPublished) {
  // pcg32_srandom(42, 54), the reference implementation's own demonstration.
  Random random(42);
  const std::array<uint32_t, 6> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (uint32_t value : expected) EXPECT_EQ(random.Next(), value);
  random.Seed(42);
  EXPECT_EQ(random.Next(), expected[0]) << "seeding again starts the sequence again";
}

TEST(RandomTest, ASeedDrawsTheSameRangesEverywhere) {
  struct Case {
    uint32_t seed;
    std::vector<int> thousands;  // Range(0, 1000) ten times
    std::vector<int> small;      // then Range(-3, 4) four times
    float value, wide;           // then Value(), Range(2, 5)
  };
  const Case cases[] = {
      {1, {607, 47, 807, 508, 579, 107, 686, 786, 139, 464}, {-1, -1, 0, 0}, 0.77612609f, 4.7038832f},
      {20261225, {891, 131, 348, 32, 424, 535, 337, 968, 628, 609}, {2, -2, -2, 0}, 0.6756478f, 3.5041146f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    Random random(c.seed);
    std::vector<int> thousands, small;
    for (int i = 0; i < 10; ++i) thousands.push_back(random.Range(0, 1000));
    for (int i = 0; i < 4; ++i) small.push_back(random.Range(-3, 4));
    EXPECT_EQ(thousands, c.thousands);
    EXPECT_EQ(small, c.small);
    EXPECT_FLOAT_EQ(random.Value(), c.value);
    EXPECT_FLOAT_EQ(random.Range(2.0f, 5.0f), c.wide);
  }
}

TEST(RandomTest, RangesStayInsideTheirBoundsAndAnEmptyOneGivesItsStart) {
  Random random(7);
  EXPECT_EQ(random.Below(0), 0u);
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, 2), 5);
  std::array<int, 3> seen{};
  for (int i = 0; i < 3000; ++i) {
    int small = random.Range(-1, 2);
    ASSERT_GE(small, -1);
    ASSERT_LT(small, 2);
    ++seen[static_cast<size_t>(small + 1)];
    // The widest range an int holds, and a bound above 2^31.
    int wide = random.Range(INT32_MIN, INT32_MAX);
    ASSERT_LT(wide, INT32_MAX);
    ASSERT_LT(random.Below(3000000000u), 3000000000u);
    float unit = random.Value();
    ASSERT_GE(unit, 0.0f);
    ASSERT_LE(unit, 1.0f);
  }
  // Each of three results about a third of the time (binomial sd ~26).
  for (int count : seen) EXPECT_NEAR(count, 1000, 150);
}
