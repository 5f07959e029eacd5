// A fresh engine for the tests of stored progress: the fixture stage tables
// of tests/data/assets as its resources, the game's static state reset, and
// the preference store keyed with the tests' own secrets.
#pragma once

#include <array>
#include <string>

#include "tests/support/EngineFixture.h"

namespace testing_support {

class ProgressFixture : public EngineFixture {
 public:
  static constexpr const char* kPrivateKey = "testprivatek";
  static const std::array<std::string, 3> kKeys;

  void Configure(engine::EngineOptions& options) override;
  void SetUp() override;
};

}  // namespace testing_support
