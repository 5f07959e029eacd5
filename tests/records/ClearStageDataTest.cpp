/*
 * Checks the text that category queries leave in the preferences store. Each test asks for a clear
 * count, then compares the raw string under the save key with one built here, or checks that no
 * key was written at all.
 */
#include "records/ClearStageData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "records/SmartPrefs.h"
#include "tests/support/ProgressFixture.h"

namespace {

class ClearStageDataTest : public testing_support::ProgressFixture {
 public:
  static std::string Stored() { return SmartPrefs::GetString(ClearStageData::SaveKey, "<none>"); }
  // The expected placeholder entry: stages 1 to 30, the listed ones ad stages.
  static std::string Placeholder(const std::string& name, std::initializer_list<int> adStages) {
    // With ad stage 2 the text runs name=30:1/0/0/0,2/1/0/0,3/0/0/0 and so on to 30/0/0/0, with no
    // comma at the end.
    std::string text = name + "=30:";
    for (int k = 1; k <= 30; ++k) {
      bool ad = std::find(adStages.begin(), adStages.end(), k) != adStages.end();
      text += std::to_string(k) + (ad ? "/1/0/0" : "/0/0/0") + (k < 30 ? "," : "");
    }
    return text;
  }
};

}  // namespace

TEST_F(ClearStageDataTest, TheFirstQueryStoresAPlaceholderOfThirtyLockedStages) {
  EXPECT_EQ(ClearStageData::GetCategoryClearStageCount("LongRegion"), 0);
  EXPECT_EQ(Stored(), Placeholder("LongRegion", {2}));
  // Known now: answered without writing.
  GetEngine().Prefs().DeleteAll();
  // With the stored text wiped, this 0 has to come from memory.
  EXPECT_EQ(ClearStageData::GetCategoryClearStageCount("LongRegion"), 0);
  EXPECT_FALSE(SmartPrefs::HasKey(ClearStageData::SaveKey));
}

TEST_F(ClearStageDataTest, CategoriesAreStoredInTheOrderOfTheirFirstQuery) {
  ClearStageData::GetCategoryClearStageCount("OtherLongRegion");
  ClearStageData::GetCategoryClearStageCount("LongRegion");
  EXPECT_EQ(Stored(), Placeholder("OtherLongRegion", {5}) + ";" + Placeholder("LongRegion", {2}));
}

TEST_F(ClearStageDataTest, ACategoryOfFewerThanThirtyStagesFailsEveryTime) {
  // The second attempt matters: a failed first query must not leave the category known, or it
  // would be answered from memory instead of throwing.
  for (int attempt = 0; attempt < 2; ++attempt)
    EXPECT_THROW(ClearStageData::GetCategoryClearStageCount("SampleRegion"), std::out_of_range);
  EXPECT_FALSE(SmartPrefs::HasKey(ClearStageData::SaveKey));
}
