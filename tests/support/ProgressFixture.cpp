/*
 * Points the engine's options at the fixture assets and gives SmartPrefs the tests' keys after the
 * base SetUp, which the override must call itself.
 */
#include "tests/support/ProgressFixture.h"

#include "records/SmartPrefs.h"

namespace testing_support {

const std::array<std::string, 3> ProgressFixture::kKeys = {"testkeyaa", "testkeybb", "testkeycc"};

void ProgressFixture::Configure(engine::EngineOptions& options) { options.assets = TestDataDir() / "assets"; }

void ProgressFixture::SetUp() {
  EngineFixture::SetUp();
  SmartPrefs::SetSecretsForTests(kPrivateKey, kKeys);
}

}  // namespace testing_support
