// The earlier name of engine::Statics::ResetAll, kept only while
// tests/tools/StandInServicesTest.cpp still calls it.
#pragma once

#include "engine/core/Statics.h"

namespace testing_support {

inline void ResetGameStatics() { engine::Statics::ResetAll(); }

}  // namespace testing_support
