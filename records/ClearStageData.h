// Category records: how many stages of a category (a region seen as an
// entry of a list) are cleared, for the category cells. A category asked
// about for the first time gets a placeholder of 30 locked stages and all
// records are stored as one text under "CLEARCATEGORYSTAGEDATAS":
//
//   Name=TotalStageCount:stageNum/type/state/correctData,...;Name2=...
//
// No clear updates these records and the text is not read back, so every
// category answers 0.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "records/StageClearSaveData.h"

class ClearStageData {
 public:
  static constexpr int INITVALUESTAGECOUNT = 30;
  static constexpr const char* SaveKey = "CLEARCATEGORYSTAGEDATAS";

  // The category's cleared stages; a category without a record gets its
  // placeholder and answers 0. A category whose stage table has fewer than
  // 30 stages throws std::out_of_range (StageTableError when the table
  // cannot be read); it is then left without a record and nothing is
  // written, so the next question tries again.
  static int GetCategoryClearStageCount(const std::string& categoryname);

  // Empties the records; only tests call it, through engine::Statics.
  static void ResetForTests();

 private:
  static void SaveCategoryInitData(const std::string& categoryname, int initcount);
  static void SaveData();

  static std::vector<std::pair<std::string, StageClearSaveData>> _clearCategoryStageDatas;
};
