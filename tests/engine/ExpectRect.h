// Rectangles computed through float matrices match to a thousandth of a unit.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Rect.h"

inline void ExpectRect(engine::Rect actual, engine::Rect expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}
