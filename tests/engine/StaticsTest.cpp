#include <gtest/gtest.h>

#include "engine/core/Statics.h"

namespace {

int firstResets = 0;
int secondResets = 0;
void ResetFirst() { ++firstResets; }
void ResetSecond() { ++secondResets; }

// A class joins once per registrar, but a reset named twice (two registrars,
// or one run again) must still run once per ResetAll.
TEST(StaticsTest, EveryResetJoinedRunsOncePerResetAll) {
  engine::Statics::Join(&ResetFirst);
  engine::Statics::Join(&ResetSecond);
  engine::Statics::Join(&ResetFirst);
  firstResets = secondResets = 0;

  engine::Statics::ResetAll();
  EXPECT_EQ(firstResets, 1);
  EXPECT_EQ(secondResets, 1);

  engine::Statics::ResetAll();
  EXPECT_EQ(firstResets, 2);
  EXPECT_EQ(secondResets, 2);
}

}  // namespace
