// The player's progress through the world: for every region of the map its
// travel state and the record of each of its stages, in one map keyed by the
// region name as the markers spell it. The whole map is stored as one text
// under "CLEAR_REGION_STAGE_DATAS" after every change meant to last:
//
//   Name=TotalStageCount/RegionState:s1,s2,...;Name2=...
//   s = StageNum/Column/Row/ExceptBlockCount/Type/State/CorrectCount
//
// regions in the order they entered the map. Stage numbers count from 1,
// except in SaveCategoryStageClearData, which takes the 0-based index.
//
// "Creates" below: a region without a record gets its initial record first
// (from its stage table: stage 1 open, the others locked, results -1).
// Errors reach the caller as exceptions:
//   std::out_of_range  a stage number outside the region's stage records;
//   RegionRecordError  a region without a record where the call needs one,
//                      or an initial record for a region that has one;
//   StageTableError    (from CsvFileLoad) a record cannot be made because the
//                      region's stage table cannot be read.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Vector.h"
#include "records/RegionSaveData.h"
#include "records/TravelState.h"

// A call about a region record that is not in the map, or is already there.
class RegionRecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a stage's cell on the stage list is to show after a record change: its
// new state, its new result (the misses its stars stand for), or both.
struct StageCellChange {
  int index = 0;  // 0-based, as the list counts its cells
  std::optional<StageCellState> state;
  std::optional<int> misses;
};
// Told of each change right after the record takes it, so that a later
// failure leaves the cells as far along as the record.
using StageCellChanges = std::function<void(const StageCellChange&)>;

class RegionClearStageData {
 public:
  static constexpr const char* SaveKey = "CLEAR_REGION_STAGE_DATAS";

  // Whether the store holds the record text, checked or not.
  static bool IsSaveClearRegionStageDatas();
  // Empties the map and reads the stored text back. A text that fails its
  // check reads as none; a text that does not parse keeps the regions before
  // the bad entry and logs the rest, and InitRegion then starts afresh every
  // marker left without a record.
  static void LoadDatas();
  // Gives each marker its region's travel state. A marker whose region has no
  // record (a damaged or older stored text) gets its initial record first,
  // in memory; it reaches the store with the next write.
  template <class Marker>
  static void InitRegion(const std::vector<Marker*>& regions) {
    for (Marker* marker : regions) marker->CurrentState(RegionTravelState(marker->RegionName()));
  }
  // The region's travel state for its marker, starting its record when it
  // has none; NOTTRAVEL when its stage table is missing.
  static TravelState RegionTravelState(const std::string& regionName);
  // Adds the region's initial record, and with issaveTodisk writes the map.
  static void SaveRegionInitData(const std::string& regionName, bool issaveTodisk);
  static void SaveDataToDisk();
  // The record itself; callers read its stage list. The reference stays
  // valid until LoadDatas empties the map.
  static RegionSaveData& GetRegionSaveData(const std::string& regionName);
  static int GetRegionState(const std::string& regionName);
  // Sets the travel state in memory only; SetRegionStateAllSave writes.
  static void SetRegionStateNotSave(const std::string& regionName, int state);
  static void SetRegionStateAllSave();
  static void SetRegionStateAfterSave(const std::string& regionName, int state);

  // Creates.
  static int GetCategoryStageTotalCount(const std::string& regionName);
  static int GetCategoryStageType(const std::string& regionName, int stageNum);
  static int GetCategoryStageState(const std::string& regionName, int stageNum);
  // Creates, and writes the map when it did.
  static int GetRegionStageState(const std::string& regionName, int stageNum);
  static int GetCategoryStageCorrectData(const std::string& regionName, int stageNum);
  // (Column, Row): the board's column and row counts.
  static engine::Vec2 GetRegionStageColumnRowCount(const std::string& regionName, int stageNum);
  static int GetRegionStageExceptBlockCount(const std::string& regionName, int stageNum);
  // Creates; sets the state and writes the map.
  static void SetCategoryStageState(const std::string& regionName, int stageNum, StageCellState state);
  // Creates; opens the stage whatever its state (ADUNLOCK for an ad stage,
  // UNLOCK otherwise, result 0) and writes the map. Keeping cleared stages
  // cleared is the caller's business.
  static void SetRegionStageOpen(const std::string& regionName, int stageNum);
  // Creates; the stage at the 0-based clearStageNum becomes CLEAR with this
  // result, whatever it held, and the map is written.
  static void SaveCategoryStageClearData(const std::string& regionName, int clearStageNum, int correctCount);
  // The stage records before the first open NORMAL stage: the whole region
  // when none is open. A region without a record gets one, is written, and
  // answers 0.
  static int GetRegionClearStageCount(const std::string& regionName);

  // A finished stage, at the 0-based stageIndex. Its first clear (the stage
  // UNLOCK or ADUNLOCK) stores firstMisses, makes it CLEAR and opens the
  // stages after it; a later clear stores misses only when they are fewer
  // than the stored count, and otherwise changes nothing. Creates.
  static void RecordStageClear(const std::string& regionName, int stageIndex, int firstMisses, int misses,
                               const StageCellChanges& show);
  // Opens the stages after the 0-based clearedStage that are still LOCK: the
  // next one, and the one behind it when the next is an ad stage, so that the
  // player may skip the ad. A stage reached earlier keeps its state and
  // result. Creates.
  static void OpenFollowingStages(const std::string& regionName, int clearedStage, const StageCellChanges& show);

  // A region whose stages come and go (the player's own photographs): the
  // stage table has just gained its last row. The region gets its record
  // from the table when it has none, or the new stage at its end; every
  // stage of it is open from the start, the region counts as travelled, and
  // the map is written.
  static void AddOpenStage(const std::string& regionName);
  // The stage leaves the region with its record; the stages after it move
  // up one, keeping their results, and the map is written. Nothing when the
  // region has no record or no such stage.
  static void RemoveStage(const std::string& regionName, int stageNum);

  // Empties the map; only tests call it, through engine::Statics.
  static void ResetForTests();

 private:
  using RegionEntry = std::pair<std::string, RegionSaveData>;

  static RegionSaveData* Find(const std::string& regionName);
  // The region's record; RegionRecordError when it has none.
  static RegionSaveData& Existing(const std::string& regionName);
  // The region's record, made first when it has none (and then written when
  // writeWhenMade).
  static RegionSaveData& Created(const std::string& regionName, bool writeWhenMade = false);
  static RegionStagePlayData& Stage(const std::string& regionName, RegionSaveData& region, int stageNum);
  // Builds the initial record from the stage table and adds it.
  static RegionSaveData& MakeRegionInitData(const std::string& regionName);
  static std::string DataText();
  static void SaveData();
  static void ParseDatas(std::string_view text);

  // A deque, so that references handed out survive later regions joining.
  static std::deque<RegionEntry> _clearRegionStageDatas;
};
