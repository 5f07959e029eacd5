// An engine on the null backends with the ad stand-ins set as a test asks,
// the ad managers started the way the start-up sequence starts them, and
// helpers that play the player's part at the ad panel.
#pragma once

#include <string>
#include <string_view>

#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/AdStandInSettings.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

class AdsFixture : public EngineFixture {
 public:
  void SetUp() override;
  void TearDown() override;

  // Fresh stand-in settings with a GLOBELLE_ADS text applied.
  void UseAds(std::string_view settings);
  // GlobalAdManager::Init(), then a frame for the SDKs to start.
  void StartAds();

  engine::AdStandInSettings& Settings();
  engine::AdOverlay& Overlay();
  // The slot of the ad on screen ("network.rewardedVideo"); empty when none is up.
  std::string Showing();
  // Runs frames until a full-screen ad is up; false when none comes within the seconds.
  bool WaitForAd(double seconds = 10);
  // Waits for the ad, lets its countdown run out and closes it.
  void WatchToTheEnd();
  // Waits for the ad and closes it one second in (for an interstitial, as soon as it may).
  void CloseEarly();
  // Banners on screen in the last frame.
  int BannersDrawn();
};

}  // namespace testing_support
