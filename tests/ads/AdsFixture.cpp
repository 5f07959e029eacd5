#include "tests/ads/AdsFixture.h"

#include "ads/GlobalAdManager.h"
#include "engine/core/Log.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/sdk/SdkServices.h"
#include "engine/ui/Text.h"

namespace testing_support {

void AdsFixture::SetUp() {
  // The base comes first, since UseAds reaches the settings through the engine.
  EngineFixture::SetUp();
  engine::Log::SetEcho(false);
  UseAds("");
}

void AdsFixture::TearDown() {
  EngineFixture::TearDown();
  engine::Log::SetEcho(true);
}

void AdsFixture::UseAds(std::string_view settings) {
  // Starting from fresh settings keeps an earlier call's choices from carrying over.
  Settings() = engine::AdStandInSettings{};
  Settings().Apply(settings);
}

void AdsFixture::StartAds() {
  GlobalAdManager::Init();
  Frames(2);
}

engine::AdStandInSettings& AdsFixture::Settings() { return GetEngine().Sdk().AdSettings(); }

engine::AdOverlay& AdsFixture::Overlay() { return GetEngine().Sdk().Overlay(); }

std::string AdsFixture::Showing() { return Overlay().ShowingSlot(); }

bool AdsFixture::WaitForAd(double seconds) {
  // Seconds become a step limit at 60 a second: 0.5 gives 30.
  return StepUntil(int(seconds * 60), [&] { return Overlay().IsOpen(); });
}

void AdsFixture::WatchToTheEnd() {
  // A failed ASSERT leaves only this helper; the calling test runs on.
  ASSERT_TRUE(WaitForAd());
  Step(Overlay().Remaining() + 0.1);
  ASSERT_TRUE(Overlay().Close());
  Frames(3);
}

void AdsFixture::CloseEarly() {
  ASSERT_TRUE(WaitForAd());
  Step(1);
  ASSERT_TRUE(StepUntil(1200, [&] { return Overlay().CanClose(); }));
  ASSERT_TRUE(Overlay().Close());
  Frames(3);
}

int AdsFixture::BannersDrawn() {
  int count = 0;
  for (const engine::DrawRecord& r : static_cast<engine::NullRenderBackend&>(GetEngine().Renderer()).LastFrame())
    if (r.kind == engine::DrawRecord::Kind::Sprite && r.texture == "AdStandIn/banner") ++count;
  return count;
}

}  // namespace testing_support
