// The process-wide state of the game's static classes, which outlives any
// one engine. Every test that touches them calls ResetGameStatics() in its
// SetUp, so that no test sees what an earlier one left behind. Each static
// class with state adds its ResetForTests() to it.
#pragma once

namespace testing_support {

// Resets the stage table cache, the preference store's secrets (back to the
// build's, keys taken again at the next Init), the settings (back to their
// values before Init), the region records, the category records, the sound
// manager's instance, the language manager's instance with its handlers, the
// web clients' state and the house ad's instance.
void ResetGameStatics();

}  // namespace testing_support
