// The camera effect of the game scene runs its pass every frame while its
// object is active, and never after the object is gone.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "shell/ShadowThresholdCustomEffect.h"
#include "tests/support/GameFixture.h"

using namespace engine;

namespace {

class ShadowThresholdCustomEffectTest : public testing_support::GameFixture {
 public:
  long Passes() {
    Frames(1);
    auto frame = static_cast<NullRenderBackend&>(GetEngine().Renderer()).LastFrame();
    return std::count_if(frame.begin(), frame.end(),
                         [](const DrawRecord& r) { return r.kind == DrawRecord::Kind::Pass; });
  }
};

}  // namespace

TEST_F(ShadowThresholdCustomEffectTest, ThePassFollowsItsObject) {
  // The map's opaque sea covers the pass, which is then left out: without it the pass shows.
  GameObject* sea = Find("Sea");
  ASSERT_NE(sea, nullptr);
  EXPECT_EQ(Passes(), 0);
  sea->SetActive(false);
  GameObject* camera = Find("MainCamera");
  ASSERT_NE(camera, nullptr);
  const ScreenPass& material = camera->GetComponent<ShadowThresholdCustomEffect>()->sShadowMaterial;
  EXPECT_EQ(Passes(), 1);
  EXPECT_EQ(GetEngine().MainCamera().ImageEffects(), std::vector<const ScreenPass*>{&material});

  camera->SetActive(false);
  EXPECT_EQ(Passes(), 0);
  camera->SetActive(true);
  EXPECT_EQ(Passes(), 1);

  GetScene().Destroy(camera);
  EXPECT_EQ(Passes(), 0);
  EXPECT_TRUE(GetEngine().MainCamera().ImageEffects().empty());
}
