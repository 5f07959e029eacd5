/*
 * Keeps each region's play record, a travel state and one entry a stage, in memory and as one
 * stored text. LoadDatas parses that text into a list, the getters and setters work on the list,
 * and SaveData writes the whole list back through DataText, so parser and writer must agree on the
 * format. Lookups through Created make a missing record from the region's stage table, while those
 * through Existing throw. RecordStageClear stores a result, then opens what follows and reports
 * each change to its callback.
 */
#include "records/RegionClearStageData.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "engine/core/DecimalText.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "records/CsvFileLoad.h"
#include "records/SmartPrefs.h"

// Only the side effect of this initialiser matters: it registers the reset function while static
// objects are being set up.
[[maybe_unused]] static const bool kJoinedStatics = (engine::Statics::Join(&RegionClearStageData::ResetForTests), true);

// A deque, because adding at its end leaves references to earlier elements valid:
// MakeRegionInitData and Find hand out references and pointers into it. The order of the entries
// is also the order in which they are written.
std::deque<RegionClearStageData::RegionEntry> RegionClearStageData::_clearRegionStageDatas;

namespace {

// A stored text that does not read as the record format.
class MalformedRecord : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void AppendInt(std::string& text, int32_t value) {
  // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room and
  // its error needs no check.
  char digits[12];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, end);
}

// Types and states outside their lists are written as an empty field, which
// reads back as NORMAL or LOCK.
void AppendCode(std::string& text, int32_t value, int32_t last) {
  if (value >= 0 && value <= last) AppendInt(text, value);
}

// The pieces of text between separators, as many as there are.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  // The pieces are views into the caller's text, which must outlive them. Empty pieces are kept:
  // "a,,b" gives three, and an empty text gives one empty piece, so callers test for empty input
  // first.
  std::vector<std::string_view> pieces;
  for (size_t start = 0;;) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

int32_t IntField(std::string_view field) {
  auto value = engine::ParseDecimal<int32_t>(field);
  if (!value) throw MalformedRecord(engine::Log::Quote(field) + " is not an integer");
  return *value;
}

// The second half ends at the next separator, if there is one: "a=b=c" split at '=' gives "a" and
// "b", and the rest is dropped.
std::pair<std::string_view, std::string_view> SplitPair(std::string_view text, char separator) {
  size_t at = text.find(separator);
  if (at == std::string_view::npos) throw MalformedRecord(std::string("no \"") + separator + "\" separator");
  std::string_view rest = text.substr(at + 1);
  return {text.substr(0, at), rest.substr(0, rest.find(separator))};
}

RegionStagePlayData ParseStage(std::string_view entry) {
  // Seven fields; a fixed array, since a full world map has hundreds of these.
  std::array<std::string_view, 7> fields;
  size_t start = 0;
  for (std::string_view& field : fields) {
    // After a field that ran to the end of the entry, start is one past the size, so another field
    // is missing. A start equal to the size is still a valid empty field, as after a trailing
    // slash. For "3/5/5" the size is 5, the third field leaves start at 6, and the fourth round
    // throws. Text after a seventh field is ignored.
    if (start > entry.size())
      throw MalformedRecord("the stage entry " + engine::Log::Quote(entry) + " has fewer than 7 fields");
    size_t end = std::min(entry.find('/', start), entry.size());
    field = entry.substr(start, end - start);
    start = end + 1;
  }
  RegionStagePlayData stage;
  stage.StageNum(IntField(fields[0]));
  stage.Column(IntField(fields[1]));
  stage.Row(IntField(fields[2]));
  stage.ExceptBlockCount(IntField(fields[3]));
  stage.Type(fields[4] == "1" ? StageType::AD : StageType::NORMAL);
  // Only a single digit from 0 to 3 is cast to the enum; with anything else the stage keeps the
  // state it was constructed with. Unlike the integer fields, a bad type or state does not reject
  // the record.
  if (fields[5].size() == 1 && fields[5][0] >= '0' && fields[5][0] <= '3')
    stage.State(static_cast<StageCellState>(fields[5][0] - '0'));
  stage.CorrectCount(IntField(fields[6]));
  return stage;
}

// Takes the entry apart from the outside in. "R=1/2:1/5/5/3/0/1/0" gives the name R, the header
// "1/2" (a total of 1, region state 2) and one stage entry. The total is taken as written and not
// compared with the number of stage entries.
std::pair<std::string, RegionSaveData> ParseRegion(std::string_view entry) {
  auto [name, rest] = SplitPair(entry, '=');
  auto [header, stages] = SplitPair(rest, ':');
  auto [total, state] = SplitPair(header, '/');
  RegionSaveData region;
  region.TotalStageCount(IntField(total));
  region.RegionState(IntField(state));
  // A region of no stages is written with an empty stage list.
  if (!stages.empty())
    for (std::string_view stage : Split(stages, ',')) region.StagePlayDatas().push_back(ParseStage(stage));
  return {std::string(name), std::move(region)};
}

}  // namespace

bool RegionClearStageData::IsSaveClearRegionStageDatas() { return SmartPrefs::HasKey(SaveKey); }

void RegionClearStageData::LoadDatas() {
  _clearRegionStageDatas.clear();
  // The default stands for a key that is not there, so an absent record and a stored "EMPTY" both
  // leave the list empty.
  std::string text = SmartPrefs::GetString(SaveKey, "EMPTY");
  if (text == "EMPTY") return;
  ParseDatas(text);
}

// Adds to the list without clearing it, which LoadDatas does beforehand. Each region is parsed
// completely before it is added, so a damaged entry leaves no half-read region behind; reading
// stops at the first one.
void RegionClearStageData::ParseDatas(std::string_view text) {
  if (text.empty()) return;  // a map of no regions
  std::vector<std::string_view> entries = Split(text, ';');
  for (size_t i = 0; i < entries.size(); ++i) {
    try {
      auto region = ParseRegion(entries[i]);
      if (Find(region.first))
        throw MalformedRecord("the region " + engine::Log::Quote(region.first) + " appears twice");
      _clearRegionStageDatas.push_back(std::move(region));
    } catch (const MalformedRecord& error) {
      // The start of the unread part goes to the log, to show what was lost
      // when the next write replaces it; a damaged record may run to
      // megabytes, and a log line must not.
      size_t unread = static_cast<size_t>(entries[i].data() - text.data());
      engine::Log::Error("the stored region record cannot be read at region entry " + std::to_string(i + 1) + " (" +
                         error.what() + "); keeping the " + std::to_string(i) +
                         " regions before it; unread text: " + engine::Log::Quote(text.substr(unread)));
      return;
    }
  }
}

// A record made here stays in memory until something else calls SaveData. If the stage table
// fails, nothing has been added to the list, so the next call tries again.
TravelState RegionClearStageData::RegionTravelState(const std::string& regionName) {
  RegionSaveData* region = Find(regionName);
  if (!region) {
    engine::Log::Warning("no stored record for the region " + regionName + "; starting it afresh");
    try {
      region = &MakeRegionInitData(regionName);
    } catch (const StageTableError& e) {
      // Without its stage table the region cannot be played: it shows closed.
      engine::Log::Error("the region " + regionName + " stays closed: " + e.what());
      return NOTTRAVEL;
    }
  }
  return static_cast<TravelState>(region->RegionState());
}

void RegionClearStageData::SaveRegionInitData(const std::string& regionName, bool issaveTodisk) {
  MakeRegionInitData(regionName);
  if (issaveTodisk) SaveData();
}

// Throws when the region already has a record, so progress is not overwritten. The new record is
// built in a local and added last, so an exception from the stage table leaves the list as it was.
// Nothing is written to storage here; callers decide that.
RegionSaveData& RegionClearStageData::MakeRegionInitData(const std::string& regionName) {
  if (Find(regionName)) throw RegionRecordError("the region " + regionName + " already has a record");
  // The table has to be loaded before the count and the stage fields below are asked for.
  CsvFileLoad::LoadCsvRegionData(regionName);
  int count = CsvFileLoad::GetCurrentRegionStageCount(regionName);
  RegionSaveData region;
  region.TotalStageCount(count);
  region.RegionState(FIRSTTRAVEL);
  for (int k = 1; k <= count; ++k) {
    engine::Vec2 grid = CsvFileLoad::GetCategoryStageColumnRowCount(regionName, k);
    RegionStagePlayData& stage = region.StagePlayDatas().emplace_back();
    stage.StageNum(k);
    stage.Type(static_cast<StageType>(CsvFileLoad::GetCategoryStageType(regionName, k)));
    stage.Column(static_cast<int32_t>(grid.x));
    stage.Row(static_cast<int32_t>(grid.y));
    stage.ExceptBlockCount(CsvFileLoad::GetCategoryStageExceptBlockCount(regionName, k));
    // Only the first stage starts open; the others wait for OpenFollowingStages or AddOpenStage.
    // The count of -1 marks a stage without a result, and is replaced by 0 when the stage is
    // opened later.
    stage.State(k == 1 ? StageCellState::UNLOCK : StageCellState::LOCK);
    stage.CorrectCount(-1);
  }
  return _clearRegionStageDatas.emplace_back(regionName, std::move(region)).second;
}

void RegionClearStageData::SaveDataToDisk() { SaveData(); }

// The region's stage table must already contain the new stage as its last row. With no record yet,
// MakeRegionInitData takes in every row, the new one included, so nothing is appended in that
// case.
void RegionClearStageData::AddOpenStage(const std::string& regionName) {
  RegionSaveData* region = Find(regionName);
  if (!region) {
    region = &MakeRegionInitData(regionName);
  } else {
    CsvFileLoad::LoadCsvRegionData(regionName);
    int k = CsvFileLoad::GetCurrentRegionStageCount(regionName);
    engine::Vec2 grid = CsvFileLoad::GetCategoryStageColumnRowCount(regionName, k);
    RegionStagePlayData& stage = region->StagePlayDatas().emplace_back();
    // The size already includes the entry just added: after three earlier stages the new one gets
    // number 4.
    stage.StageNum(static_cast<int32_t>(region->StagePlayDatas().size()));
    stage.Type(static_cast<StageType>(CsvFileLoad::GetCategoryStageType(regionName, k)));
    stage.Column(static_cast<int32_t>(grid.x));
    stage.Row(static_cast<int32_t>(grid.y));
    stage.ExceptBlockCount(CsvFileLoad::GetCategoryStageExceptBlockCount(regionName, k));
  }
  // Opens whatever is still locked, which also covers the later stages of a record just made.
  // Stages already open or cleared keep their state and result.
  for (RegionStagePlayData& stage : region->StagePlayDatas())
    if (stage.State() == StageCellState::LOCK) {
      stage.State(StageCellState::UNLOCK);
      stage.CorrectCount(0);
    }
  region->TotalStageCount(static_cast<int32_t>(region->StagePlayDatas().size()));
  // Free to play in any order, as a travelled region: no journey to start,
  // no passport stamp to earn.
  region->RegionState(TRAVELCOMPLETE);
  SaveData();
}

// An unknown region or a number out of range changes nothing and writes nothing. Removing the last
// remaining stage leaves the region with an empty record, which the format can hold.
void RegionClearStageData::RemoveStage(const std::string& regionName, int stageNum) {
  RegionSaveData* region = Find(regionName);
  if (!region || stageNum < 1 || stageNum > static_cast<int>(region->StagePlayDatas().size())) return;
  auto& stages = region->StagePlayDatas();
  stages.erase(stages.begin() + (stageNum - 1));
  // Stage finds an entry by its position, so the stored numbers must follow it. After stage 2 of 3
  // is removed, the former stage 3 sits at index 1 and becomes stage 2.
  for (size_t i = 0; i < stages.size(); ++i) stages[i].StageNum(static_cast<int32_t>(i + 1));
  region->TotalStageCount(static_cast<int32_t>(stages.size()));
  SaveData();
}

RegionSaveData* RegionClearStageData::Find(const std::string& regionName) {
  auto it = std::find_if(_clearRegionStageDatas.begin(), _clearRegionStageDatas.end(),
                         [&](const RegionEntry& entry) { return entry.first == regionName; });
  return it == _clearRegionStageDatas.end() ? nullptr : &it->second;
}

RegionSaveData& RegionClearStageData::Existing(const std::string& regionName) {
  RegionSaveData* region = Find(regionName);
  if (!region) throw RegionRecordError("the region " + regionName + " has no record");
  return *region;
}

// Returns the region's record, making it from the stage table if needed, so even a getter may add
// to the list or throw a table error. With writeWhenMade, storage is written only when the record
// was made by this call.
RegionSaveData& RegionClearStageData::Created(const std::string& regionName, bool writeWhenMade) {
  if (RegionSaveData* region = Find(regionName)) return *region;
  RegionSaveData& made = MakeRegionInitData(regionName);
  if (writeWhenMade) SaveData();
  return made;
}

// Turns a 1-based stage number into an entry and throws for 0, negative or too large numbers. The
// region name serves only the message.
RegionStagePlayData& RegionClearStageData::Stage(const std::string& regionName, RegionSaveData& region, int stageNum) {
  auto& stages = region.StagePlayDatas();
  if (stageNum < 1 || stageNum > static_cast<int>(stages.size()))
    throw std::out_of_range("stage " + std::to_string(stageNum) + " of " + regionName + ", which has " +
                            std::to_string(stages.size()) + " stage records");
  return stages[static_cast<size_t>(stageNum - 1)];
}

RegionSaveData& RegionClearStageData::GetRegionSaveData(const std::string& regionName) { return Existing(regionName); }

int RegionClearStageData::GetRegionState(const std::string& regionName) { return Existing(regionName).RegionState(); }

// Changes memory only. Several regions can be set this way and then written once with
// SetRegionStateAllSave.
void RegionClearStageData::SetRegionStateNotSave(const std::string& regionName, int state) {
  Existing(regionName).RegionState(state);
}

void RegionClearStageData::SetRegionStateAllSave() { SaveData(); }

void RegionClearStageData::SetRegionStateAfterSave(const std::string& regionName, int state) {
  Existing(regionName).RegionState(state);
  SaveData();
}

int RegionClearStageData::GetCategoryStageTotalCount(const std::string& regionName) {
  return Created(regionName).TotalStageCount();
}

int RegionClearStageData::GetCategoryStageType(const std::string& regionName, int stageNum) {
  return static_cast<int>(Stage(regionName, Created(regionName), stageNum).Type());
}

int RegionClearStageData::GetCategoryStageState(const std::string& regionName, int stageNum) {
  return static_cast<int>(Stage(regionName, Created(regionName), stageNum).State());
}

// Differs from GetCategoryStageState in asking Created to write a record that had to be made.
int RegionClearStageData::GetRegionStageState(const std::string& regionName, int stageNum) {
  return static_cast<int>(Stage(regionName, Created(regionName, true), stageNum).State());
}

int RegionClearStageData::GetCategoryStageCorrectData(const std::string& regionName, int stageNum) {
  return Stage(regionName, Created(regionName), stageNum).CorrectCount();
}

engine::Vec2 RegionClearStageData::GetRegionStageColumnRowCount(const std::string& regionName, int stageNum) {
  const RegionStagePlayData& stage = Stage(regionName, Created(regionName), stageNum);
  return {static_cast<float>(stage.Column()), static_cast<float>(stage.Row())};
}

int RegionClearStageData::GetRegionStageExceptBlockCount(const std::string& regionName, int stageNum) {
  return Stage(regionName, Created(regionName), stageNum).ExceptBlockCount();
}

void RegionClearStageData::SetCategoryStageState(const std::string& regionName, int stageNum, StageCellState state) {
  Stage(regionName, Created(regionName), stageNum).State(state);
  SaveData();
}

void RegionClearStageData::SetRegionStageOpen(const std::string& regionName, int stageNum) {
  RegionStagePlayData& stage = Stage(regionName, Created(regionName), stageNum);
  if (stage.Type() == StageType::AD || stage.Type() == StageType::NORMAL) {
    stage.State(stage.Type() == StageType::AD ? StageCellState::ADUNLOCK : StageCellState::UNLOCK);
    stage.CorrectCount(0);
  }
  SaveData();
}

void RegionClearStageData::SaveCategoryStageClearData(const std::string& regionName, int clearStageNum,
                                                      int correctCount) {
  // clearStageNum is a 0-based index in spite of its name, hence the + 1: index 0 is stored in
  // stage 1.
  RegionStagePlayData& stage = Stage(regionName, Created(regionName), clearStageNum + 1);
  stage.State(StageCellState::CLEAR);
  stage.CorrectCount(correctCount);
  SaveData();
}

// The result is the position of the first open NORMAL stage, not a tally of CLEAR ones. CLEAR,
// CLEAR, UNLOCK, LOCK gives 2; open AD stages are passed over, and when no stage matches the
// result is the number of stage records.
int RegionClearStageData::GetRegionClearStageCount(const std::string& regionName) {
  RegionSaveData* region = Find(regionName);
  if (!region) {
    Created(regionName, true);
    return 0;
  }
  const auto& stages = region->StagePlayDatas();
  auto open = std::find_if(stages.begin(), stages.end(), [](const RegionStagePlayData& stage) {
    return stage.State() == StageCellState::UNLOCK && stage.Type() == StageType::NORMAL;
  });
  return static_cast<int>(open - stages.begin());
}

// stageIndex is 0-based. A first clear stores firstMisses and opens what follows; a replay stores
// misses only when that beats the stored count. With 3 stored, a replay with 2 is saved and shown
// without a state change, while another 3 does nothing. Each change is saved before show is
// called.
void RegionClearStageData::RecordStageClear(const std::string& regionName, int stageIndex, int firstMisses, int misses,
                                            const StageCellChanges& show) {
  int stage = stageIndex + 1;
  auto state = static_cast<StageCellState>(GetCategoryStageState(regionName, stage));
  if (state == StageCellState::UNLOCK || state == StageCellState::ADUNLOCK) {
    SaveCategoryStageClearData(regionName, stageIndex, firstMisses);
    show({stageIndex, StageCellState::CLEAR, firstMisses});
    OpenFollowingStages(regionName, stageIndex, show);
  } else if (misses < GetCategoryStageCorrectData(regionName, stage)) {
    SaveCategoryStageClearData(regionName, stageIndex, misses);
    show({stageIndex, std::nullopt, misses});
  }
}

void RegionClearStageData::OpenFollowingStages(const std::string& regionName, int clearedStage,
                                               const StageCellChanges& show) {
  int total = GetCategoryStageTotalCount(regionName);
  // The last stage has no successor, and asking for one would make Stage throw.
  if (clearedStage + 1 >= total) return;
  // Stages are 1-based from here on.
  auto openIfLocked = [&](int stage) {
    // Stages already open or cleared are left alone, since opening them again would reset their
    // result to 0.
    if (static_cast<StageCellState>(GetRegionStageState(regionName, stage)) != StageCellState::LOCK) return;
    SetRegionStageOpen(regionName, stage);
    bool isAd = static_cast<StageType>(GetCategoryStageType(regionName, stage)) == StageType::AD;
    show({stage - 1, isAd ? StageCellState::ADUNLOCK : StageCellState::UNLOCK, std::nullopt});
  };
  // The + 2 goes from the 0-based cleared index to the 1-based number of the stage after it: index
  // 1 is stage 2, so next is 3.
  int next = clearedStage + 2;
  openIfLocked(next);
  // An AD stage does not hold up the journey: the stage behind it opens as well. With next at 3
  // and a total of 5, stage 4 opens too; the test against total keeps next + 1 within the region.
  if (static_cast<StageType>(GetCategoryStageType(regionName, next)) == StageType::AD && next < total)
    openIfLocked(next + 1);
}

// Writes what ParseDatas reads: regions parted by ';', stages by ',', fields by '/'. Region names
// go in unescaped, so they must not contain ';' or '='.
std::string RegionClearStageData::DataText() {
  std::string text;
  for (const auto& [name, region] : _clearRegionStageDatas) {
    // Comparing addresses with the first element tells whether a separator is due, so none comes
    // before the first region or after the last; the stages below do the same.
    if (&region != &_clearRegionStageDatas.front().second) text += ';';
    text += name;
    text += '=';
    AppendInt(text, region.TotalStageCount());
    text += '/';
    AppendInt(text, region.RegionState());
    text += ':';
    for (const RegionStagePlayData& stage : region.StagePlayDatas()) {
      if (&stage != &region.StagePlayDatas().front()) text += ',';
      for (int32_t field : {stage.StageNum(), stage.Column(), stage.Row(), stage.ExceptBlockCount()}) {
        AppendInt(text, field);
        text += '/';
      }
      AppendCode(text, static_cast<int32_t>(stage.Type()), static_cast<int32_t>(StageType::AD));
      text += '/';
      AppendCode(text, static_cast<int32_t>(stage.State()), static_cast<int32_t>(StageCellState::CLEAR));
      text += '/';
      AppendInt(text, stage.CorrectCount());
    }
  }
  return text;
}

// Rewrites the record of every region, however small the change, so each setter that calls it also
// stores earlier changes made only in memory.
void RegionClearStageData::SaveData() { SmartPrefs::SetString(SaveKey, DataText()); }

void RegionClearStageData::ResetForTests() { _clearRegionStageDatas.clear(); }
