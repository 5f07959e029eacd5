/*
 * Follows the drifting clouds of the fixture's map scene. The speed and picture of the clouds
 * found are checked first, then one cloud is tracked through its anchored x position, over one
 * second of free drift and then from places set beyond its two limits, where its direction has to
 * flip.
 */
#include "worldmap/Cloud.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/MapFixture.h"

using namespace engine;

namespace {

class CloudTest : public testing_support::MapFixture {
 public:
  float X(GameObject* o) { return o->GetComponent<RectTransform>()->AnchoredPosition().x; }
};

TEST_F(CloudTest, CloudsDriftBetweenTheirLimitsAndTurnAtThem) {
  auto clouds = GetScene().FindObjectsOfType<Cloud>();
  ASSERT_FALSE(clouds.empty());
  for (Cloud* cloud : clouds) {
    EXPECT_GE(cloud->Speed(), 25);
    EXPECT_LE(cloud->Speed(), 34);
    // The cast drops any fraction, so equality means the speed is a whole number.
    EXPECT_EQ(cloud->Speed(), static_cast<int>(cloud->Speed()));
    auto& sprite = cloud->GetComponent<Image>()->Sprite();
    EXPECT_TRUE(sprite == cloud->sClouds[0] || sprite == cloud->sClouds[1]);
  }
  Cloud* cloud = clouds.front();
  GameObject& object = cloud->GetGameObject();
  float x = X(&object);
  Step(1);
  EXPECT_NEAR(std::abs(X(&object) - x), cloud->Speed(), cloud->Speed() * 0.05f) << "only x moves, at its speed";
  // Set outside its limits and moving away, it turns at the first frame.
  const struct {
    GameObject* limit;
    float beyond;
    Cloud::Direction after;
  } cases[] = {{cloud->sRightLimitXObject, 50, Cloud::LEFT}, {cloud->sLeftLimitXObject, -50, Cloud::RIGHT}};
  for (const auto& c : cases) {
    object.GetComponent<RectTransform>()->AnchoredPosition({X(c.limit) + c.beyond, 0});
    Frames(2);
    EXPECT_EQ(cloud->Direct(), c.after);
    // Three seconds at 25 units a second or more carry the cloud at least 75 units, so it has
    // crossed the 50 it was set beyond the limit before the second check.
    Step(3);
    EXPECT_EQ(cloud->Direct(), c.after) << "once back inside it keeps going";
  }
}

}  // namespace
