/*
 * Builds the check scene, taps its button once and follows that tap through the button's scale,
 * the state dump and the sound history.
 */
#include <gtest/gtest.h>

#include "app/CheckScene.h"
#include "app/StateDump.h"
#include "engine/audio/NullAudioBackend.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

class CheckSceneTest : public testing_support::EngineFixture {};

TEST_F(CheckSceneTest, TappingTheButtonCountsClicksAndBounces) {
  CheckScene::Build(GetEngine());
  Frames(1);
  GameObject* button = GetScene().Find("Canvas/Button");
  ASSERT_TRUE(button);
  // (360, 1065) of the reference layout, on the null platform's 720 x 1280 screen.
  GetEngine().GetInput().InjectDown(0, {360, 1065});
  GetEngine().GetInput().InjectUp(0, {360, 1065});
  Frames(3);
  EXPECT_GT(button->GetTransform().LocalScale().x, 1.0f) << "bouncing";
  // Runs a tenth of a second past two bounce lengths, so the scale has settled before it is
  // compared with 1.
  Step(2 * CheckScene::kBounceSeconds + 0.1);
  EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().x, 1.0f) << "back at rest";

  auto dump = StateDump::Snapshot(GetEngine());
  EXPECT_EQ(dump["sections"]["check"]["clicks"], 1);
  EXPECT_FALSE(dump["sections"]["check"]["photo"].get<std::string>().empty());
  auto& sounds = dynamic_cast<NullAudioBackend&>(GetEngine().Audio()).History();
  // Asserted first because the next line reads entry 0.
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].clip, "sounds/00_button_click");
}
