#include "records/RegionClearStageData.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "records/CsvFileLoad.h"
#include "records/SmartPrefs.h"
#include "tests/support/ProgressFixture.h"
#include "worldmap/MapRegion.h"

using RCSD = RegionClearStageData;

namespace {

// Stage tables: SampleRegion 1,0,3,4,2 / 2,1,4,4,3 / 3,0,4,5,0 and
// SecondRegion 1,0,3,3,0 / 2,0,3,3,0.
const std::string kFirstStart =
    "SampleRegion=3/1:1/4/3/2/0/1/-1,2/4/4/3/1/0/-1,3/5/4/0/0/0/-1;"
    "SecondRegion=2/1:1/3/3/0/0/1/-1,2/3/3/0/0/0/-1";
// SampleRegion travelled: stage 1 cleared with 0 misses, stage 2 an ad stage
// opened for a video, stage 3 open; SecondRegion not yet visited.
const std::string kExample =
    "SampleRegion=3/3:1/4/3/2/0/3/0,2/4/4/3/1/2/0,3/5/4/0/0/1/0;"
    "SecondRegion=2/1:1/3/3/0/0/1/-1,2/3/3/0/0/0/-1";

class RegionClearStageDataTest : public testing_support::ProgressFixture {
 public:
  void SetUp() override {
    ProgressFixture::SetUp();
    engine::Log::SetEcho(false);
    engine::Log::SetListener([this](engine::Log::Level level, std::string_view line) {
      if (level == engine::Log::Level::Error) errors.emplace_back(line);
    });
  }
  void TearDown() override {
    engine::Log::SetListener({});
    engine::Log::SetEcho(true);
    ProgressFixture::TearDown();
  }

  static std::string Stored() { return SmartPrefs::GetString(RCSD::SaveKey, "<none>"); }
  static void Load(const std::string& text) {
    SmartPrefs::SetString(RCSD::SaveKey, text);
    RCSD::LoadDatas();
  }
  std::vector<MapRegion*> Markers(const std::vector<std::string>& names) {
    std::vector<MapRegion*> markers;
    for (const std::string& name : names) {
      auto* marker = GetScene().CreateObject(name)->AddComponent<MapRegion>();
      marker->sRegionName = name;
      markers.push_back(marker);
    }
    return markers;
  }

  std::vector<std::string> errors;
};

}  // namespace

TEST_F(RegionClearStageDataTest, AFirstStartMakesOneRecordPerMarkerAndStoresThemOnce) {
  RCSD::SaveRegionInitData("SampleRegion", false);
  RCSD::SaveRegionInitData("SecondRegion", false);
  EXPECT_FALSE(RCSD::IsSaveClearRegionStageDatas());
  RCSD::SaveDataToDisk();
  EXPECT_TRUE(RCSD::IsSaveClearRegionStageDatas());
  EXPECT_EQ(Stored(), kFirstStart);
  EXPECT_THROW(RCSD::SaveRegionInitData("SampleRegion", true), RegionRecordError);
  // The board's grid: the record's Column and Row.
  EXPECT_EQ(RCSD::GetRegionStageColumnRowCount("SampleRegion", 1), engine::Vec2(4, 3));
  EXPECT_EQ(RCSD::GetRegionStageExceptBlockCount("SampleRegion", 1), 2);
}

TEST_F(RegionClearStageDataTest, TheStoredTextParsesAndWritesBackUnchanged) {
  Load(kExample);
  EXPECT_EQ(RCSD::GetRegionState("SampleRegion"), MapRegion::TRAVELING);
  EXPECT_EQ(RCSD::GetCategoryStageTotalCount("SecondRegion"), 2);
  EXPECT_EQ(RCSD::GetCategoryStageType("SampleRegion", 2), static_cast<int>(StageType::AD));
  EXPECT_EQ(RCSD::GetCategoryStageState("SampleRegion", 2), static_cast<int>(StageCellState::ADUNLOCK));
  EXPECT_EQ(RCSD::GetCategoryStageCorrectData("SecondRegion", 1), -1);
  EXPECT_EQ(RCSD::GetRegionStageColumnRowCount("SampleRegion", 3), engine::Vec2(5, 4));
  auto markers = Markers({"SampleRegion", "SecondRegion"});
  RCSD::InitRegion(markers);
  EXPECT_EQ(markers[0]->CurrentState(), MapRegion::TRAVELING);
  EXPECT_EQ(markers[1]->CurrentState(), MapRegion::FIRSTTRAVEL);
  RCSD::SaveDataToDisk();
  EXPECT_EQ(Stored(), kExample);
  EXPECT_TRUE(errors.empty());
}

TEST_F(RegionClearStageDataTest, OpeningAStageFollowsItsTypeWhateverItsState) {
  Load(kExample);
  RCSD::SetRegionStageOpen("SampleRegion", 1);  // cleared: opened again
  RCSD::SetRegionStageOpen("SecondRegion", 2);  // locked normal stage
  RCSD::SetCategoryStageState("SampleRegion", 2, StageCellState::LOCK);
  RCSD::SetRegionStageOpen("SampleRegion", 2);  // ad stage
  EXPECT_EQ(Stored(),
            "SampleRegion=3/3:1/4/3/2/0/1/0,2/4/4/3/1/2/0,3/5/4/0/0/1/0;"
            "SecondRegion=2/1:1/3/3/0/0/1/-1,2/3/3/0/0/1/0");
}

TEST_F(RegionClearStageDataTest, AClearTakesTheZeroBasedIndex) {
  Load(kFirstStart);
  RCSD::SaveCategoryStageClearData("SampleRegion", 0, 1);
  EXPECT_EQ(RCSD::GetCategoryStageState("SampleRegion", 1), static_cast<int>(StageCellState::CLEAR));
  EXPECT_EQ(RCSD::GetCategoryStageCorrectData("SampleRegion", 1), 1);
  EXPECT_EQ(RCSD::GetCategoryStageCorrectData("SampleRegion", 2), -1);
  EXPECT_TRUE(Stored().starts_with("SampleRegion=3/1:1/4/3/2/0/3/1,2/4/4/3/1/0/-1,")) << Stored();
  const std::string before = Stored();
  EXPECT_THROW(RCSD::SaveCategoryStageClearData("SampleRegion", 3, 0), std::out_of_range);
  EXPECT_THROW(RCSD::SaveCategoryStageClearData("SampleRegion", -1, 0), std::out_of_range);
  for (int stage : {0, 4}) EXPECT_THROW(RCSD::SetRegionStageOpen("SampleRegion", stage), std::out_of_range) << stage;
  EXPECT_EQ(Stored(), before);
}

TEST_F(RegionClearStageDataTest, TheClearCountStopsAtTheFirstOpenNormalStage) {
  struct Case {
    const char* record;
    int expected;
  };
  const std::vector<Case> cases = {
      // CLEAR, ADUNLOCK (ad), UNLOCK (normal), LOCK
      {"R=4/3:1/3/3/0/0/3/0,2/3/3/0/1/2/0,3/3/3/0/0/1/0,4/3/3/0/0/0/-1", 2},
      {"R=3/3:1/3/3/0/0/3/0,2/3/3/0/0/3/1,3/3/3/0/0/3/2", 3},
      // CLEAR, ADUNLOCK (ad), ADUNLOCK (ad), LOCK: the whole region
      {"R=4/3:1/3/3/0/0/3/0,2/3/3/0/1/2/0,3/3/3/0/1/2/0,4/3/3/0/0/0/-1", 4},
      // an ad stage opened by a video does not stop the walk
      {"R=2/3:1/3/3/0/1/1/0,2/3/3/0/0/1/0", 1},
  };
  for (const Case& c : cases) {
    Load(c.record);
    EXPECT_EQ(RCSD::GetRegionClearStageCount("R"), c.expected) << c.record;
  }
}

// What a finished stage writes, and the cell changes it reports on the way,
// as "index:state/misses" ("-" for what does not change).
TEST_F(RegionClearStageDataTest, AClearRecordsItsResultOpensWhatFollowsAndReportsEachCell) {
  std::string reported;
  const StageCellChanges report = [&reported](const StageCellChange& change) {
    static constexpr const char* kStates[] = {"LOCK", "UNLOCK", "ADUNLOCK", "CLEAR"};
    if (!reported.empty()) reported += ' ';
    reported += std::to_string(change.index) + ':' + (change.state ? kStates[static_cast<int>(*change.state)] : "-") +
                '/' + (change.misses ? std::to_string(*change.misses) : "-");
  };
  struct Case {
    const char* record;
    int stageIndex, firstMisses, misses;
    const char* reported;
    const char* stored;
  };
  const std::vector<Case> cases = {
      // A first clear keeps firstMisses and opens the ad stage and the one behind it.
      {"R=4/3:1/3/3/0/0/1/0,2/3/3/0/1/0/-1,3/3/3/0/0/0/-1,4/3/3/0/0/0/-1", 0, 5, 0, "0:CLEAR/5 1:ADUNLOCK/- 2:UNLOCK/-",
       "R=4/3:1/3/3/0/0/3/5,2/3/3/0/1/2/0,3/3/3/0/0/1/0,4/3/3/0/0/0/-1"},
      // An ad stage's first clear; the stage after it, reached past the ad, keeps its result.
      {"R=3/3:1/3/3/0/0/3/0,2/3/3/0/1/2/0,3/3/3/0/0/3/1", 1, 2, 2, "1:CLEAR/2",
       "R=3/3:1/3/3/0/0/3/0,2/3/3/0/1/3/2,3/3/3/0/0/3/1"},
      // The last stage opens nothing.
      {"R=2/3:1/3/3/0/0/3/0,2/3/3/0/0/1/0", 1, 0, 0, "1:CLEAR/0", "R=2/3:1/3/3/0/0/3/0,2/3/3/0/0/3/0"},
      // A later clear keeps misses, and only fewer than the stored ones.
      {"R=2/3:1/3/3/0/0/3/4,2/3/3/0/0/1/0", 0, 5, 1, "0:-/1", "R=2/3:1/3/3/0/0/3/1,2/3/3/0/0/1/0"},
      {"R=2/3:1/3/3/0/0/3/1,2/3/3/0/0/1/0", 0, 0, 1, "", "R=2/3:1/3/3/0/0/3/1,2/3/3/0/0/1/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    reported.clear();
    Load(c.record);
    RCSD::RecordStageClear("R", c.stageIndex, c.firstMisses, c.misses, report);
    EXPECT_EQ(reported, c.reported);
    EXPECT_EQ(Stored(), c.stored);
  }

  // A record that counts more stages than it holds fails while opening the
  // next one: the cell already shows the clear the record already holds.
  reported.clear();
  Load("R=3/3:1/3/3/0/0/1/0");
  EXPECT_THROW(RCSD::RecordStageClear("R", 0, 0, 0, report), std::out_of_range);
  EXPECT_EQ(reported, "0:CLEAR/0");
  EXPECT_EQ(Stored(), "R=3/3:1/3/3/0/0/3/0");
}

// Regions without a record: the stage operations make one (some also store
// it at once); the map's own operations fail.
TEST_F(RegionClearStageDataTest, ARegionWithoutARecordIsMadeOrRefused) {
  struct Case {
    const char* name;
    std::function<void()> call;
    bool stored;
  };
  const std::vector<Case> creates = {
      {"GetCategoryStageTotalCount", [] { RCSD::GetCategoryStageTotalCount("SecondRegion"); }, false},
      {"GetCategoryStageState", [] { RCSD::GetCategoryStageState("SecondRegion", 1); }, false},
      {"GetRegionStageExceptBlockCount", [] { RCSD::GetRegionStageExceptBlockCount("SecondRegion", 1); }, false},
      {"GetRegionStageState", [] { RCSD::GetRegionStageState("SecondRegion", 1); }, true},
      {"GetRegionClearStageCount", [] { EXPECT_EQ(RCSD::GetRegionClearStageCount("SecondRegion"), 0); }, true},
      {"SaveCategoryStageClearData", [] { RCSD::SaveCategoryStageClearData("SecondRegion", 1, 2); }, true},
  };
  for (const Case& c : creates) {
    RCSD::ResetForTests();
    GetEngine().Prefs().DeleteAll();
    Load("Other=1/1:1/3/3/0/0/1/-1");
    c.call();
    EXPECT_EQ(RCSD::GetRegionSaveData("SecondRegion").StagePlayDatas().size(), 2u) << c.name;
    EXPECT_EQ(Stored().find("SecondRegion=2/1:") != std::string::npos, c.stored) << c.name;
  }

  const std::vector<std::function<void()>> refused = {
      [] { RCSD::GetRegionSaveData("Nowhere"); },
      [] { RCSD::GetRegionState("Nowhere"); },
      [] { RCSD::SetRegionStateNotSave("Nowhere", 2); },
      [] { RCSD::SetRegionStateAfterSave("Nowhere", 2); },
  };
  for (const auto& call : refused) EXPECT_THROW(call(), RegionRecordError);
  // A region without a stage table cannot be made at all.
  EXPECT_THROW(RCSD::GetCategoryStageState("Nowhere", 1), StageTableError);
}

TEST_F(RegionClearStageDataTest, TravelStatesAreWrittenWhenAsked) {
  Load(kFirstStart);
  RCSD::SetRegionStateNotSave("SampleRegion", MapRegion::TRAVELING);
  RCSD::SetRegionStateNotSave("SecondRegion", MapRegion::NOTTRAVEL);
  EXPECT_EQ(Stored(), kFirstStart);
  RCSD::SetRegionStateAllSave();
  EXPECT_TRUE(Stored().starts_with("SampleRegion=3/3:")) << Stored();
  RCSD::SetRegionStateAfterSave("SampleRegion", MapRegion::TRAVELCOMPLETE);
  RCSD::LoadDatas();
  EXPECT_EQ(RCSD::GetRegionState("SampleRegion"), MapRegion::TRAVELCOMPLETE);
  EXPECT_EQ(RCSD::GetRegionState("SecondRegion"), MapRegion::NOTTRAVEL);
}

TEST_F(RegionClearStageDataTest, UnknownTypeAndStateCodesReadAsNormalAndLocked) {
  Load("R=1/1:1/3/3/0/7/9/-1");
  EXPECT_EQ(RCSD::GetCategoryStageType("R", 1), static_cast<int>(StageType::NORMAL));
  EXPECT_EQ(RCSD::GetCategoryStageState("R", 1), static_cast<int>(StageCellState::LOCK));
  EXPECT_EQ(RCSD::GetCategoryStageCorrectData("R", 1), -1);
  // A state outside the list is written as an empty field, which reads back locked.
  RCSD::SetCategoryStageState("R", 1, static_cast<StageCellState>(9));
  EXPECT_EQ(Stored(), "R=1/1:1/3/3/0/0//-1");
  RCSD::LoadDatas();
  EXPECT_EQ(RCSD::GetCategoryStageState("R", 1), static_cast<int>(StageCellState::LOCK));
  EXPECT_TRUE(errors.empty());
}

TEST_F(RegionClearStageDataTest, ADamagedTextKeepsTheRegionsBeforeTheBadEntry) {
  const std::string good = "SampleRegion=3/1:1/4/3/2/0/1/-1,2/4/4/3/1/0/-1,3/5/4/0/0/0/-1";
  const std::vector<std::string> bad = {
      "SecondRegion2/1:1/3/3/0/0/1/-1",    // no "="
      "SecondRegion=2/1;1/3/3/0/0/1/-1",   // no ":"
      "SecondRegion=2:1/3/3/0/0/1/-1",     // no "/" in the header
      "SecondRegion=2/1:1/3/x/0/0/1/-1",   // not a number
      "SecondRegion=2/1:1/3/3/0/0/1",      // six fields
      "SecondRegion=2/1:1/3/3/0/0/1/-1,",  // an empty stage entry
      "SampleRegion=1/1:1/3/3/0/0/1/-1",   // the same region again
  };
  for (const std::string& entry : bad) {
    errors.clear();
    Load(good + ";" + entry + ";Third=1/1:1/3/3/0/0/1/-1");
    EXPECT_EQ(RCSD::GetRegionState("SampleRegion"), MapRegion::FIRSTTRAVEL) << entry;
    EXPECT_EQ(RCSD::GetRegionSaveData("SampleRegion").StagePlayDatas().size(), 3u) << entry;
    EXPECT_THROW(RCSD::GetRegionState("Third"), RegionRecordError) << entry;
    ASSERT_EQ(errors.size(), 1u) << entry;
    EXPECT_NE(errors[0].find("Third=1/1"), std::string::npos) << "the unread text is in the log: " << errors[0];
  }
  // A damaged record of 2 MB costs one short line, not a line of 2 MB.
  for (const std::string& entry :
       {"Long=1/1:1/3/" + std::string(2000000, '7') + "/0/0/1/-1",
        std::string(2000000, 'L') + "=1/1:1/3/3/0/0/1/-1;" + std::string(2000000, 'L') + "=1/1:"}) {
    errors.clear();
    Load(good + ";" + entry + ";Third=1/1:1/3/3/0/0/1/-1");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_LT(errors[0].size(), 1000u) << errors[0].substr(0, 1000);
  }
  // The markers the damaged text lost start afresh, so the map still starts;
  // one whose stage table cannot be read stays closed, with a log line.
  errors.clear();
  auto markers = Markers({"SampleRegion", "SecondRegion", "RegionWithoutTable"});
  markers[2]->CurrentState(MapRegion::FIRSTTRAVEL);
  RCSD::InitRegion(markers);
  EXPECT_EQ(markers[1]->CurrentState(), MapRegion::FIRSTTRAVEL);
  EXPECT_EQ(RCSD::GetRegionStageState("SecondRegion", 1), static_cast<int>(StageCellState::UNLOCK));
  EXPECT_EQ(markers[2]->CurrentState(), MapRegion::NOTTRAVEL);
  EXPECT_THROW(RCSD::GetRegionState("RegionWithoutTable"), RegionRecordError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("RegionWithoutTable"), std::string::npos) << errors[0];
}

TEST_F(RegionClearStageDataTest, ARecordEditedOutsideTheGameReadsAsEmptyAndTheMapStillStarts) {
  Load(kExample);
  GetEngine().Prefs().SetString(RCSD::SaveKey, "SampleRegion=3/3:1/4/3/2/0/3/0,2/4/4/3/1/3/0,3/5/4/0/0/3/0");
  EXPECT_TRUE(RCSD::IsSaveClearRegionStageDatas());
  RCSD::LoadDatas();
  EXPECT_THROW(RCSD::GetRegionSaveData("SampleRegion"), RegionRecordError);
  auto markers = Markers({"SampleRegion", "SecondRegion"});
  RCSD::InitRegion(markers);
  for (MapRegion* marker : markers) {
    EXPECT_EQ(marker->CurrentState(), MapRegion::FIRSTTRAVEL) << marker->sRegionName;
    EXPECT_EQ(RCSD::GetRegionState(marker->sRegionName), MapRegion::FIRSTTRAVEL) << marker->sRegionName;
  }
  RCSD::SaveDataToDisk();
  EXPECT_EQ(Stored(), kFirstStart);
}

TEST_F(RegionClearStageDataTest, EmptyMapsAndRegionsOfNoStagesRoundTrip) {
  RCSD::SaveDataToDisk();
  EXPECT_EQ(Stored(), "");
  RCSD::LoadDatas();
  EXPECT_THROW(RCSD::GetRegionState("EmptyRegion"), RegionRecordError);

  RCSD::SaveRegionInitData("EmptyRegion", false);
  RCSD::SaveRegionInitData("SecondRegion", true);
  EXPECT_EQ(Stored(), "EmptyRegion=0/1:;SecondRegion=2/1:1/3/3/0/0/1/-1,2/3/3/0/0/0/-1");
  RCSD::LoadDatas();
  EXPECT_EQ(RCSD::GetCategoryStageTotalCount("EmptyRegion"), 0);
  EXPECT_EQ(RCSD::GetCategoryStageTotalCount("SecondRegion"), 2);
  EXPECT_EQ(RCSD::GetRegionClearStageCount("EmptyRegion"), 0);
  EXPECT_TRUE(errors.empty());
}
