/*
 * Watches the whale cross the map and its spout rise and fall. Both start by themselves from their
 * own loops, so the tests first wait for the animating state and then ask for a second start,
 * which must be ignored while the first is running. Both must also finish at an exact place: the
 * whale on its limit, the spout at its origin.
 */
#include "worldmap/Whale.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/MapFixture.h"
#include "worldmap/WhaleBreathe.h"

using namespace engine;

namespace {

class WhaleTest : public testing_support::MapFixture {
 public:
  Whale& GetWhale() { return *GetScene().FindObjectOfType<Whale>(true); }
  float X(GameObject* o) { return o->GetComponent<RectTransform>()->AnchoredPosition().x; }
};

TEST_F(WhaleTest, TheWhaleCrossesRightThenLeftMirroredAndFinishesEachCrossing) {
  Whale& whale = GetWhale();
  EXPECT_EQ(whale.state(), Whale::APPEAR);
  EXPECT_TRUE(whale.sWhaleImage->GetComponent<Image>()->Enabled());
  // Its own loop may set off first; wait for the first crossing.
  ASSERT_TRUE(StepUntil(60 * 60, [&] { return whale.AnimationState() == Whale::RIGHTMOVING; }));
  // The pictures face left at a positive scale, so a negative x scale turns them to the right.
  // Whale and water have to be mirrored together.
  EXPECT_LT(whale.sWhaleImage->GetTransform().LocalScale().x, 0) << "mirrored to face right";
  EXPECT_LT(whale.sWaterImage->GetTransform().LocalScale().x, 0);
  // Hidden meanwhile, the crossing still completes.
  whale.GetGameObject().SetActive(false);
  // The crossing had already begun when the wait ended, so a full LIMIT_TIME is enough to complete
  // it.
  Step(Whale::LIMIT_TIME);
  EXPECT_EQ(whale.AnimationState(), Whale::RIGHTMOVESTOP);
  EXPECT_EQ(X(&whale.GetGameObject()), X(whale.sRightLimitXObject));
  whale.GetGameObject().SetActive(true);
  whale.PlayNextCrossing();
  EXPECT_EQ(whale.AnimationState(), Whale::LEFTMOVING);
  EXPECT_GT(whale.sWhaleImage->GetTransform().LocalScale().x, 0);
  // Asked for in the middle of a crossing, the next one is dropped, and the whale keeps its
  // direction to the end.
  whale.PlayNextCrossing();
  EXPECT_EQ(whale.AnimationState(), Whale::LEFTMOVING) << "a crossing is never cut short";
  Step(Whale::LIMIT_TIME);
  EXPECT_EQ(X(&whale.GetGameObject()), X(whale.sLeftLimitXObject));

  // The state switches off the two images and leaves the object itself alone.
  whale.state(Whale::NOTAPPEAR);
  EXPECT_FALSE(whale.sWhaleImage->GetComponent<Image>()->Enabled());
  EXPECT_FALSE(whale.sWaterImage->GetComponent<Image>()->Enabled());
}

TEST_F(WhaleTest, ASpoutNeverStartsOverAnotherAndEndsBackAtRest) {
  WhaleBreathe& spout = *GetScene().FindObjectOfType<WhaleBreathe>(true);
  auto* rect = spout.GetComponent<RectTransform>();
  ASSERT_TRUE(StepUntil(60 * 30, [&] { return spout.AnimationState() == WhaleBreathe::ANIMATING; }));
  Step(0.5);
  float y = rect->AnchoredPosition().y;
  // A restart would bring the spout back to its origin, so a height other than 0 one frame later
  // shows that the call changed nothing.
  spout.Spout();
  Frames(1);
  EXPECT_NE(rect->AnchoredPosition().y, 0) << "the running spout goes on";
  ASSERT_TRUE(StepUntil(70, [&] { return spout.AnimationState() == WhaleBreathe::STOP; }));
  EXPECT_EQ(rect->AnchoredPosition(), Vec2(0, 0));
  (void)y;
}

}  // namespace
