#include "worldmap/CategoryView.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "records/RegionClearStageData.h"
#include "records/SmartPrefs.h"
#include "tests/support/MapFixture.h"
#include "worldmap/EarthMapControl.h"
#include "worldmap/MapRegion.h"

using namespace engine;

namespace {

class CategoryViewTest : public testing_support::MapFixture {
 public:
  bool Shown(GameObject* object) { return object->ActiveSelf(); }
  float ScaleX(GameObject* object) { return object->GetTransform().LocalScale().x; }
};

TEST_F(CategoryViewTest, ThePassportStampsTheRegionOnItsTimes) {
  StartMap();
  CategoryView& view = View();
  GameObject *one = view.objpassPortOne, *two = view.objpassPortTwo, *stamp = view.objpassPortStamp;
  Vec3 oneScale = one->GetTransform().LocalScale(), twoScale = two->GetTransform().LocalScale(),
       stampScale = stamp->GetTransform().LocalScale();
  size_t opened = PlayCount("sounds/07_open_passport");
  view.ShowAllClear();
  const double start = GetEngine().GetTime().Now();
  auto at = [&](double t) { Step(start + t - GetEngine().GetTime().Now()); };
  EXPECT_TRUE(Shown(view.objAllClear));
  EXPECT_TRUE(Shown(one));
  EXPECT_FALSE(Shown(two));
  EXPECT_FALSE(Shown(stamp));
  EXPECT_EQ(PlayCount("sounds/07_open_passport"), opened + 1);
  at(0.4);
  EXPECT_NEAR(ScaleX(one), 2, 1e-4f) << "the closed passport pops up and holds";
  at(0.76);
  EXPECT_NEAR(ScaleX(one), oneScale.x, 0.2f);
  at(0.9);
  EXPECT_FALSE(Shown(one));
  EXPECT_TRUE(Shown(two));
  EXPECT_EQ(ScaleX(two), twoScale.x);
  EXPECT_EQ(PlayCount("sounds/07_open_passport"), opened + 2);
  // The waits run out even when the screen is hidden meanwhile.
  view.GetGameObject().SetActive(false);
  at(2.0);
  view.GetGameObject().SetActive(true);
  view.objAllClear->SetActive(true);
  EXPECT_FALSE(Shown(stamp));
  at(2.1);
  EXPECT_TRUE(Shown(stamp));
  EXPECT_EQ(PlayCount("sounds/09_passport_stamp"), 1u);
  EXPECT_GT(ScaleX(stamp), stampScale.x) << "the stamp drops from above";
  at(2.4);
  EXPECT_NEAR(ScaleX(stamp), stampScale.x, 1e-4f);
  at(3.8);
  EXPECT_EQ(PlayCount("sounds/08_close_passport"), 0u);
  at(3.9);
  EXPECT_EQ(PlayCount("sounds/08_close_passport"), 1u);
  EXPECT_TRUE(Shown(view.objAllClear));
  at(4.1);
  EXPECT_FALSE(Shown(view.objAllClear));
  EXPECT_EQ(view.objAllClear->GetTransform().LocalScale(), Vec3(1, 1, 1));
  EXPECT_EQ(two->GetTransform().LocalScale(), twoScale);
  EXPECT_EQ(ScaleX(one), 0);
  EXPECT_FALSE(Shown(one));
}

TEST_F(CategoryViewTest, AStoredTextThatLacksARegionGetsItsFirstRecordStored) {
  Control().SetRegionStateAsTraveling("India", MapRegion::FIRSTTRAVEL);
  // An older version knew no Asia.
  std::string stored = SmartPrefs::GetString(RegionClearStageData::SaveKey, "");
  size_t at = stored.find("Asia=");
  ASSERT_NE(at, std::string::npos) << stored;
  size_t end = stored.find(';', at);
  stored.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
  SmartPrefs::SetString(RegionClearStageData::SaveKey, stored);
  Log::SetEcho(false);
  Restart();
  Log::SetEcho(true);
  EXPECT_EQ(Marker("Asia").CurrentState(), MapRegion::FIRSTTRAVEL);
  EXPECT_EQ(Marker("India").CurrentState(), MapRegion::TRAVELING) << "what was stored stays";
  EXPECT_NE(SmartPrefs::GetString(RegionClearStageData::SaveKey, "").find("Asia="), std::string::npos);
}

TEST_F(CategoryViewTest, ShowingTheScreenAgainRefreshesTheMarkersFromTheStore) {
  StartMap();
  RegionClearStageData::SetRegionStateAfterSave("Asia", MapRegion::TRAVELCOMPLETE);
  View().objAllClear->SetActive(true);
  View().OnClickPrevButton();
  EXPECT_TRUE(View().IsShow());
  EXPECT_FALSE(View().objAllClear->ActiveSelf());
  EXPECT_EQ(Marker("Asia").CurrentState(), MapRegion::TRAVELCOMPLETE);
  View().SetScore(-40);
  EXPECT_EQ(View().sScoreText->Content(), "-40");
}

}  // namespace
