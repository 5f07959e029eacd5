/*
 * Answers how many stages of a category have state 2, from records held in memory. The first
 * question about a category builds its record from the stage table, adds it to the list and
 * rewrites the whole stored text; later questions only count. Records keep the order in which
 * categories were first asked about.
 */
#include "records/ClearStageData.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "records/CsvFileLoad.h"
#include "records/SmartPrefs.h"

[[maybe_unused]] static const bool kJoinedStatics = (engine::Statics::Join(&ClearStageData::ResetForTests), true);

std::vector<std::pair<std::string, StageClearSaveData>> ClearStageData::_clearCategoryStageDatas;

int ClearStageData::GetCategoryClearStageCount(const std::string& categoryname) {
  auto it = std::find_if(_clearCategoryStageDatas.begin(), _clearCategoryStageDatas.end(),
                         [&](const auto& entry) { return entry.first == categoryname; });
  if (it == _clearCategoryStageDatas.end()) {
    // Adding a record can move the vector's storage, so the iterator must not be used after this
    // call.
    SaveCategoryInitData(categoryname, INITVALUESTAGECOUNT);
    return 0;
  }
  const auto& stages = it->second._stagePlayDatas;
  return static_cast<int>(
      std::count_if(stages.begin(), stages.end(), [](const StagePlayData& stage) { return stage._state == 2; }));
}

void ClearStageData::SaveCategoryInitData(const std::string& categoryname, int initcount) {
  StageClearSaveData record;
  record._TotalStageCount = initcount;
  // Reads the table afresh even if it is cached; the type lookups below then answer from that
  // cache.
  CsvFileLoad::LoadCsvRegionData(categoryname);
  for (int k = 1; k <= initcount; ++k)
    record._stagePlayDatas.push_back({k, CsvFileLoad::GetCategoryStageType(categoryname, k), 0, 0});
  // Reached only when every lookup succeeded, so a throw above leaves no partial record behind.
  _clearCategoryStageDatas.emplace_back(categoryname, std::move(record));
  SaveData();
}

void ClearStageData::SaveData() {
  std::string text;
  for (const auto& [name, record] : _clearCategoryStageDatas) {
    // The first record is known by its address, so a separator stands between entries and not
    // before the first.
    if (&record != &_clearCategoryStageDatas.front().second) text += ';';
    text += name + "=" + std::to_string(record._TotalStageCount) + ":";
    for (const StagePlayData& stage : record._stagePlayDatas) {
      if (&stage != &record._stagePlayDatas.front()) text += ',';
      text += std::to_string(stage._stageNum) + "/" + std::to_string(stage._type) + "/" + std::to_string(stage._state) +
              "/" + std::to_string(stage._correctData);
    }
  }
  SmartPrefs::SetString(SaveKey, text);
}

void ClearStageData::ResetForTests() { _clearCategoryStageDatas.clear(); }
