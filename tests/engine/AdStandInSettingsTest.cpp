/*
 * Checks how a line of text such as "network.video=ready:2.5; skip=2" is turned into ad settings.
 * Apply takes entries separated by semicolons and changes the fields they name, leaving the others
 * at their defaults. The tests cover which formats a name reaches, how times and messages are
 * carried, and how a bad entry is passed over without losing the good ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sdk/AdStandInSettings.h"

using namespace engine;
using Mode = AdFill::Mode;

TEST(AdStandInSettingsTest, EntriesSetTheFormatsTheyName) {
  struct Case {
    const char* text;
    Mode video, rewarded, banner, mobileBanner, interstitial, mobileRewarded;
  };
  const Mode R = Mode::Ready, N = Mode::Never, F = Mode::Fail, X = Mode::NoFill;
  // Entries work from left to right and a later one wins: in "all=never;network.video=ready" the
  // first sets all six formats to never and the second brings the video back. A group name such as
  // "network" covers its three formats. Spaces around names and values, and a semicolon at the
  // end, make no difference.
  const std::vector<Case> cases = {
      {"", R, R, R, R, R, R},
      {"all=never", N, N, N, N, N, N},
      {"network=nofill", X, X, X, R, R, R},
      {"mobile=fail", R, R, R, F, F, F},
      {"network.rewardedVideo=never; mobile.interstitial=nofill", R, N, R, R, X, R},
      {" mobile.banner = fail:Timed out ;mobile.rewarded=never;", R, R, R, F, R, N},
      {"all=never;network.video=ready", R, N, N, N, N, N},
  };
  for (const Case& c : cases) {
    // Fresh settings for each case, so that no entry carries over from the row before.
    AdStandInSettings s;
    s.Apply(c.text);
    EXPECT_EQ(s.FindPlacement("video")->fill.mode, c.video) << c.text;
    EXPECT_EQ(s.FindPlacement("rewardedVideo")->fill.mode, c.rewarded) << c.text;
    EXPECT_EQ(s.FindPlacement("banner")->fill.mode, c.banner) << c.text;
    EXPECT_EQ(s.mobileBanner.mode, c.mobileBanner) << c.text;
    EXPECT_EQ(s.mobileInterstitial.mode, c.interstitial) << c.text;
    EXPECT_EQ(s.mobileRewarded.mode, c.mobileRewarded) << c.text;
  }
}

TEST(AdStandInSettingsTest, ValuesCarryTheirSecondsAndMessages) {
  AdStandInSettings s;
  // What follows the colon depends on the mode: seconds for ready, a message for fail. The message
  // runs to the next semicolon, so "No network: try later" keeps its own colon. A length of 0 is
  // accepted.
  s.Apply(
      "network.video=ready:2.5; mobile.banner=fail:No network: try later; mobile.rewarded=nofill; "
      "video=8; skip=2; rewarded=12.5; interstitial=0");
  EXPECT_FLOAT_EQ(s.FindPlacement("video")->fill.seconds, 2.5f);
  EXPECT_EQ(s.mobileBanner.FailureMessage(), "No network: try later");
  EXPECT_EQ(s.mobileRewarded.FailureMessage(), AdFill::kNoFillMessage);
  EXPECT_EQ(AdFill{Mode::Fail}.FailureMessage(), "Internal error") << "a failure always says something";
  EXPECT_FLOAT_EQ(s.videoSeconds, 8);
  EXPECT_FLOAT_EQ(s.skipAfterSeconds, 2);
  EXPECT_FLOAT_EQ(s.rewardedSeconds, 12.5f);
  EXPECT_FLOAT_EQ(s.interstitialSeconds, 0);
}

TEST(AdStandInSettingsTest, EntriesThatDoNotParseAreSkippedWithALogLineAndTheRestApply) {
  std::vector<std::string> logged;
  Log::SetEcho(false);
  // The listener still gets the lines while echo is off.
  Log::SetListener([&](Log::Level, std::string_view line) { logged.emplace_back(line); });
  AdStandInSettings s;
  // Seven entries fail, each in its own way: unknown placement, unknown mode, negative length,
  // trailing letter, no equals sign, not a number, and a word for the seconds. The eighth is valid
  // and must still apply.
  s.Apply(
      "network.nosuch=never; mobile.banner=sometimes; video=-1; rewarded=5s; ready; interstitial=nan; "
      "mobile.interstitial=ready:soon; mobile.rewarded=never");
  // The log outlives this test and the listener refers to the local `logged`, so it has to be
  // removed before the function returns.
  Log::SetListener({});
  Log::SetEcho(true);
  EXPECT_EQ(logged.size(), 7u);
  EXPECT_NE(logged.front().find("network.nosuch=never"), std::string::npos) << logged.front();
  EXPECT_EQ(s.mobileRewarded.mode, Mode::Never);
  // Compared with fresh defaults, not fixed numbers, so a partly read value such as the 5 of "5s"
  // would show.
  AdStandInSettings defaults;
  EXPECT_EQ(s.mobileBanner.mode, defaults.mobileBanner.mode);
  EXPECT_EQ(s.videoSeconds, defaults.videoSeconds);
  EXPECT_EQ(s.rewardedSeconds, defaults.rewardedSeconds);
  EXPECT_EQ(s.interstitialSeconds, defaults.interstitialSeconds);
}
