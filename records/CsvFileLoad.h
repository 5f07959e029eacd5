// The stage tables: one comma-separated text resource per region,
// "Csv/<region name in lower case>", a header line and then one line per
// stage: StageNum,StageType,Column,Row,ExceptCount. The table of exactly one
// region is kept in memory; a question about another region reloads.
//
// Errors reach the caller as exceptions:
//   std::out_of_range  a stage number below 1 or above the region's count;
//                      the cache is left as it was;
//   StageTableError    the table is missing, or a line has fewer than five
//                      fields, a field that is not a 32-bit integer, or a
//                      grid the board does not play.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector.h"
#include "records/StageData.h"

// A stage table that cannot be read: the tables ship with the game, so this
// is a content fault, not something the player caused.
class StageTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CsvFileLoad {
 public:
  // Blocks a side the board plays. The shipped tables go up to 6 x 6; at
  // 120 x 120 a stage played at 2 frames a second, and 70000 x 70000 could
  // not be dealt at all.
  static constexpr int MinGridSide = 2;
  static constexpr int MaxGridSide = 12;

  // Loads the region's table into the cache. On failure the cache is left
  // empty, so the next question tries the file again rather than answering
  // from half a table.
  static void LoadCsvRegionData(const std::string& regionName);
  static int GetCurrentRegionStageCount(const std::string& regionName);
  // The same as GetCurrentRegionStageCount; both names have callers.
  static int GetCategoryStageCount(const std::string& regionName);
  // stageNum counts from 1 in every lookup below.
  static int GetCategoryStageType(const std::string& regionName, int stageNum);
  // (x, y) = (the stage's Row, its Column): the count down first. The region
  // record stores x as its Column and y as its Row, which is how the board
  // ends up with the file's Column as the number of blocks across.
  static engine::Vec2 GetCategoryStageColumnRowCount(const std::string& regionName, int stageNum);
  static int GetCategoryStageExceptBlockCount(const std::string& regionName, int stageNum);
  // The cached rows, or none when nothing is cached.
  static const std::vector<StageData>* GetStageDatas();
  // Appends the rows of "Csv/<filename>" (the name as given) to the list;
  // the cache is not touched.
  static void OnLoadCSV(const std::string& filename, std::vector<StageData>& stageDatas);
  // Parses one table's text and appends its rows; rows before a bad line
  // stay in the list.
  static void OnLoadTextAsset(std::string_view data, std::vector<StageData>& stagedatas);

  // Forgets the cached table; only tests call it, through engine::Statics.
  static void ResetForTests();

 private:
  static std::string LoadTableText(const std::string& resourceName);
  // Loads the region unless it is the one cached.
  static void EnsureRegion(const std::string& regionName);
  static const StageData& CachedStage(const std::string& regionName, int stageNum);

  static std::vector<StageData> _stageDatas;
  static std::string _currentRegionName;
};
