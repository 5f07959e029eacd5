// The tamper-evident store checked from the outside: every value that has a
// check entry must match it, or it reads back as its default. A kill at any
// moment must leave a file where this holds.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"

namespace testing_support {

// The keys whose value does not match its check (or whose check has no
// value beside it), computed with these secrets; empty when all is whole.
std::vector<std::string> UncheckedValues(const engine::PlayerPrefs& prefs, const std::string& privateKey,
                                         const std::array<std::string, 3>& keys);

}  // namespace testing_support
