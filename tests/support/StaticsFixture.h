// Every test starts and ends with the game's statics as a new process has
// them: the state of each class that joined engine::Statics is reset before
// the case and again after it, so no case sees what another left behind.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Statics.h"

namespace testing_support {

class StaticsFixture : public ::testing::Test {
 protected:
  void SetUp() override { engine::Statics::ResetAll(); }
  void TearDown() override { engine::Statics::ResetAll(); }
};

}  // namespace testing_support
