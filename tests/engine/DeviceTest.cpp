/*
 * Checks the device's rules for languages, addresses and platforms, its records of what the game
 * asked for, and the reading of resident memory. The rule tests run tables of cases against static
 * functions or a bare Device. The engine test uses the device the engine owns, because a quit has
 * to reach the engine too.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/ResidentMemory.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

TEST(DeviceTest, LanguageFromLocaleCodes) {
  using L = Device::Language;
  // Letter case and the separator, dash or underscore, make no difference. Chinese is simplified
  // unless the code says Hant, TW or HK, and unlisted or empty codes come out as Other.
  const std::vector<std::pair<const char*, L>> cases = {
      {"ko", L::Korean},
      {"ko_KR.UTF-8", L::Korean},
      {"ja-JP", L::Japanese},
      {"zh", L::ChineseSimplified},
      {"zh-Hans", L::ChineseSimplified},
      {"zh_CN", L::ChineseSimplified},
      {"zh-Hant", L::ChineseTraditional},
      {"zh_TW", L::ChineseTraditional},
      {"zh-HK", L::ChineseTraditional},
      {"FR_ca", L::French},
      {"es-419", L::Spanish},
      {"en_GB", L::English},
      {"pt-BR", L::Other},
      {"", L::Other},
      {"C", L::Other},
  };
  for (auto [code, language] : cases)
    EXPECT_EQ(Device::LanguageName(Device::LanguageFromCode(code)), Device::LanguageName(language)) << code;
}

TEST(DeviceTest, OnlyWebAndStoreAddressesAreOpened) {
  // An accepted address has a web or store scheme in any letter case, something after the scheme,
  // and no space or line break.
  const std::vector<std::pair<const char*, bool>> cases = {
      {"https://store.example.invalid/apps/globelle", true},
      {"http://127.0.0.1:8765/rank", true},
      {"HTTPS://EXAMPLE.INVALID", true},
      {"market://details?id=com.example.globelle", true},
      {"itms-apps://itunes.example.invalid/app/id1", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"/usr/bin/xterm", false},
      {"--help", false},
      {"https://", false},
      {"https://example.invalid/a b", false},
      {"https://example.invalid/\n--flag", false},
      {"", false},
  };
  // One device serves all the cases, so the count at the end is the number of allowed rows; a new
  // allowed row changes it.
  Device device;
  Log::SetEcho(false);
  for (auto [url, allowed] : cases) {
    EXPECT_EQ(Device::IsOpenableUrl(url), allowed) << url;
    EXPECT_EQ(device.OpenURL(url), allowed) << url;
  }
  Log::SetEcho(true);
  EXPECT_EQ(device.OpenedUrls().size(), 5u) << "refused addresses are not recorded as opened";
}

TEST(DeviceTest, PlatformRules) {
  struct Case {
    const char* platform;
    bool development, phoneRules;
  };
  // The two answers are independent: android follows the phone rules without being a development
  // platform, and ios does neither.
  for (Case c : {Case{"desktop", true, true}, Case{"android", false, true}, Case{"ios", false, false},
                 Case{"other", false, false}}) {
    Device device;
    device.PlatformName(c.platform);
    EXPECT_EQ(device.IsDevelopmentPlatform(), c.development) << c.platform;
    EXPECT_EQ(device.FollowsPhoneRules(), c.phoneRules) << c.platform;
  }
}

class DeviceInEngineTest : public testing_support::EngineFixture {};

TEST_F(DeviceInEngineTest, RecordsSharesAndQuitsTheEngine) {
  Device& device = GetEngine().GetDevice();
  EXPECT_EQ(device.SafeArea(), Rect(0, 0, 720, 1280));
  device.SleepTimeout(Device::kNeverSleep);
  EXPECT_EQ(device.SleepTimeout(), Device::kNeverSleep);
  device.Share("Globelle", "My journey", "I cleared Paris!");
  ASSERT_EQ(device.SharedTexts().size(), 1u);
  EXPECT_EQ(device.SharedTexts()[0].text, "I cleared Paris!");
  EXPECT_FALSE(GetEngine().QuitRequested());
  device.Quit();
  EXPECT_EQ(device.QuitRequests(), 1);
  EXPECT_TRUE(GetEngine().QuitRequested());
}

// The window benchmark reads its child's resident memory; a child that has
// gone reads as 0, not as a fault.
TEST(ResidentMemoryTest, OfThisProcessAndOfAChildThatHasGone) {
  EXPECT_GT(ResidentMemory::Megabytes(), 1);
  // The two readings are taken one after the other, so they may differ by up to a megabyte.
  EXPECT_NEAR(ResidentMemory::Megabytes(::getpid()), ResidentMemory::Megabytes(), 1);
  pid_t child = ::fork();
  // _exit ends the child at once, without running the exit handlers or flushing the buffers it
  // inherited from the test process.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  // The wait has already reaped the child; until then its process entry would still exist.
  EXPECT_EQ(ResidentMemory::Megabytes(child), 0);
}
