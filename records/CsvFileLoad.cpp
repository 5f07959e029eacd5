/*
 * Turns a region's text table into StageData rows and answers stage questions from them. A stage
 * lookup goes through CachedStage, which has EnsureRegion load the table if another region, or
 * none, is cached, then checks the number and picks the row. The rows and the lower-case region
 * name together form the cache and have to change together. OnLoadCSV uses the same parser but
 * fills a list of the caller's.
 */
#include "records/CsvFileLoad.h"

#include <algorithm>
#include <array>

#include "engine/Engine.h"
#include "engine/core/DecimalText.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/resources/Resources.h"

[[maybe_unused]] static const bool kJoinedStatics = (engine::Statics::Join(&CsvFileLoad::ResetForTests), true);

std::vector<StageData> CsvFileLoad::_stageDatas;
std::string CsvFileLoad::_currentRegionName;

namespace {

std::string LowerCase(std::string text) {
  // The unsigned char matters: std::tolower is undefined for most negative values, which a plain
  // char can hold for non-ASCII bytes.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\v\f") == std::string_view::npos; }

StageData ParseStageLine(std::string_view line, size_t lineNumber) {
  std::array<int32_t, 5> fields{};
  size_t start = 0;
  for (size_t i = 0; i < fields.size(); ++i) {
    // After a field that ran to the end of the line, start is one past its size: "1,0,4" has size
    // 5 and leaves start at 6, so the fourth field is reported missing. Fields beyond the fifth
    // are not looked at, which lets the photo album append a digest and a name.
    if (start > line.size())
      throw StageTableError("stage table line " + std::to_string(lineNumber) + " has fewer than five fields");
    size_t comma = std::min(line.find(',', start), line.size());
    auto value = engine::ParseDecimal<int32_t>(line.substr(start, comma - start));
    if (!value)
      throw StageTableError("stage table line " + std::to_string(lineNumber) + ", field " + std::to_string(i + 1) +
                            " is not an integer: " + engine::Log::Quote(line.substr(start, comma - start)));
    fields[i] = *value;
    start = comma + 1;
  }
  const int32_t across = fields[2], down = fields[3];
  auto playable = [](int32_t side) { return side >= CsvFileLoad::MinGridSide && side <= CsvFileLoad::MaxGridSide; };
  if (!playable(across) || !playable(down))
    throw StageTableError("stage table line " + std::to_string(lineNumber) + ": a grid of " + std::to_string(across) +
                          " x " + std::to_string(down) + " blocks; the board plays " +
                          std::to_string(CsvFileLoad::MinGridSide) + " to " + std::to_string(CsvFileLoad::MaxGridSide) +
                          " a side");
  return StageData(fields[0], fields[1], across, down, fields[4]);
}

}  // namespace

std::string CsvFileLoad::LoadTableText(const std::string& resourceName) {
  auto text = engine::Engine::Current().GetResources().LoadText(resourceName);
  if (!text) throw StageTableError("the stage table " + resourceName + " is missing");
  return std::move(*text);
}

void CsvFileLoad::LoadCsvRegionData(const std::string& regionName) {
  _currentRegionName = LowerCase(regionName);
  _stageDatas.clear();
  try {
    OnLoadTextAsset(LoadTableText("Csv/" + _currentRegionName), _stageDatas);
  } catch (const StageTableError&) {
    // Half a table must not answer later questions as if it were whole.
    _stageDatas.clear();
    _currentRegionName.clear();
    throw;
  }
}

void CsvFileLoad::EnsureRegion(const std::string& regionName) {
  // An empty list counts as nothing cached, so a table with only a header is read again at each
  // question. Names that differ only in case share one table.
  if (_stageDatas.empty() || _currentRegionName != LowerCase(regionName)) LoadCsvRegionData(regionName);
}

// The reference points into the cache and dies with the next load, so callers take what they need
// at once.
const StageData& CsvFileLoad::CachedStage(const std::string& regionName, int stageNum) {
  EnsureRegion(regionName);
  if (stageNum < 1 || stageNum > static_cast<int>(_stageDatas.size()))
    throw std::out_of_range("stage " + std::to_string(stageNum) + " of " + regionName + ", which has " +
                            std::to_string(_stageDatas.size()) + " stages");
  return _stageDatas[static_cast<size_t>(stageNum - 1)];
}

int CsvFileLoad::GetCurrentRegionStageCount(const std::string& regionName) {
  EnsureRegion(regionName);
  return static_cast<int>(_stageDatas.size());
}

int CsvFileLoad::GetCategoryStageCount(const std::string& regionName) { return GetCurrentRegionStageCount(regionName); }

int CsvFileLoad::GetCategoryStageType(const std::string& regionName, int stageNum) {
  return CachedStage(regionName, stageNum).StageType();
}

engine::Vec2 CsvFileLoad::GetCategoryStageColumnRowCount(const std::string& regionName, int stageNum) {
  const StageData& stage = CachedStage(regionName, stageNum);
  return {static_cast<float>(stage.Row()), static_cast<float>(stage.Column())};
}

int CsvFileLoad::GetCategoryStageExceptBlockCount(const std::string& regionName, int stageNum) {
  return CachedStage(regionName, stageNum).ExceptCount();
}

// The pointer is to the cache itself, so its rows change when another region is loaded.
const std::vector<StageData>* CsvFileLoad::GetStageDatas() { return _stageDatas.empty() ? nullptr : &_stageDatas; }

void CsvFileLoad::OnLoadCSV(const std::string& filename, std::vector<StageData>& stageDatas) {
  OnLoadTextAsset(LoadTableText("Csv/" + filename), stageDatas);
}

void CsvFileLoad::OnLoadTextAsset(std::string_view data, std::vector<StageData>& stagedatas) {
  // Line 0 is the header. The text after the last line feed is normally
  // empty; when a table was saved without a final line feed it is the last
  // stage, and dropping it would silently lose that stage.
  size_t lineNumber = 0;
  // The bound is <= so that the piece after the last line feed is visited too; setting start to
  // size + 1 then ends the loop.
  for (size_t start = 0; start <= data.size(); ++lineNumber) {
    size_t feed = data.find('\n', start);
    bool last = feed == std::string_view::npos;
    std::string_view line = data.substr(start, (last ? data.size() : feed) - start);
    start = last ? data.size() + 1 : feed + 1;
    // Only a blank last piece is passed over; a blank line in between goes to the parser and
    // throws.
    if (lineNumber == 0 || (last && IsBlank(line))) continue;
    stagedatas.push_back(ParseStageLine(line, lineNumber + 1));
  }
}

void CsvFileLoad::ResetForTests() {
  _stageDatas.clear();
  _currentRegionName.clear();
}
