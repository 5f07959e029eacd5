/*
 * Turns the board in progress into one JSON text and back, and keeps that text in SmartPrefs under
 * one key. FromText fills a record field by field and stops at the first one that does not hold,
 * leaving the reason in why, so a record it returns has passed all its checks. Load reads the
 * stored text through it and deletes one that is refused, so the same text is not tried again at
 * the next start.
 */
#include "records/StageInProgress.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "records/SmartPrefs.h"

using nlohmann::json;

namespace {

// A whole number in [low, high] under name, or nothing.
std::optional<int> Whole(const json& j, const char* name, int low, int high) {
  // A number written as 2.0 is a float to the parser and is refused. An unsigned number too big
  // for int64_t turns negative in the conversion, and as the callers' low is 0 or 1, it is refused
  // too.
  auto it = j.find(name);
  if (it == j.end() || !it->is_number_integer()) return std::nullopt;
  const int64_t value = it->get<int64_t>();
  if (value < low || value > high) return std::nullopt;
  return static_cast<int>(value);
}

constexpr int kIntMax = std::numeric_limits<int>::max();
// Indexed by Item, so the order must follow the enum. The names are also JSON keys: changing one
// makes records already stored unreadable.
constexpr const char* kItemNames[StageInProgress::ItemCount] = {"hint", "grid", "undo", "colour"};

}  // namespace

std::string StageInProgress::ToText() const {
  json items = json::object();
  for (int i = 0; i < ItemCount; ++i) items[kItemNames[i]] = itemsSpent[static_cast<size_t>(i)];
  json out = {{"region", region}, {"stage", stage},   {"columns", columns},  {"rows", rows},
              {"cells", cells},   {"swaps", swaps},   {"misses", misses},    {"score", score},
              {"time", playTime}, {"history", history}, {"items", items},    {"grid", gridShown},
              {"colour", colourShown}};
  // Bytes of region that are not UTF-8 become the replacement character; the default handler would
  // throw.
  return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<StageInProgress> StageInProgress::FromText(const std::string& text, std::string& why) {
  // The record nests three levels at most (the record, the history, a step):
  // anything deeper is not ours and is left unbuilt.
  json::parser_callback_t bound = [](int depth, json::parse_event_t event, json&) {
    // The record opens at depth 0, the history at 1 and a step at 2, so an object or array opening
    // at 3 is dropped.
    return depth < 3 || (event != json::parse_event_t::object_start && event != json::parse_event_t::array_start);
  };
  const json j = json::parse(text, bound, false);
  if (j.is_discarded() || !j.is_object()) {
    why = "is not valid JSON";
    return std::nullopt;
  }
  StageInProgress r;
  auto fail = [&](const std::string& what) {
    why = what;
    return std::nullopt;
  };
  auto region = j.find("region");
  if (region == j.end() || !region->is_string() || region->get_ref<const std::string&>().empty())
    return fail("names no region");
  r.region = region->get<std::string>();
  // One below the maximum, so that the 1-based number, stage + 1, still fits an int.
  auto stage = Whole(j, "stage", 0, kIntMax - 1);
  auto columns = Whole(j, "columns", 1, kMaxSide);
  auto rows = Whole(j, "rows", 1, kMaxSide);
  auto swaps = Whole(j, "swaps", 0, kIntMax);
  auto misses = Whole(j, "misses", 0, kIntMax);
  auto score = Whole(j, "score", 0, kIntMax);
  if (!stage || !columns || !rows || !swaps || !misses || !score) return fail("has a count missing or out of range");
  r.stage = *stage;
  r.columns = *columns;
  r.rows = *rows;
  r.swaps = *swaps;
  r.misses = *misses;
  r.score = *score;

  auto time = j.find("time");
  if (time == j.end() || !time->is_number() || !std::isfinite(time->get<double>()) || time->get<double>() < 0 ||
      time->get<double>() > 1e9)
    return fail("has no play time");
  r.playTime = static_cast<float>(time->get<double>());

  // At most 16 * 16 = 256, so the product cannot overflow.
  const int n = r.columns * r.rows;
  auto cells = j.find("cells");
  if (cells == j.end() || !cells->is_array() || cells->size() != static_cast<size_t>(n))
    return fail("does not hold one block a cell");
  std::vector<bool> seen(static_cast<size_t>(n), false);
  for (const json& cell : *cells) {
    // The range is tested before the value indexes seen. With n cells, all in range and none
    // twice, every block is there.
    if (!cell.is_number_integer() || cell.get<int64_t>() < 0 || cell.get<int64_t>() >= n ||
        seen[static_cast<size_t>(cell.get<int64_t>())])
      return fail("does not hold every block exactly once");
    seen[static_cast<size_t>(cell.get<int64_t>())] = true;
    r.cells.push_back(static_cast<int>(cell.get<int64_t>()));
  }
  bool whole = true;
  // Home order is refused: on a 2 by 2 board 0, 1, 2, 3 is finished, while 1, 0, 2, 3 passes.
  for (size_t k = 0; k < r.cells.size(); ++k) whole = whole && r.cells[k] == static_cast<int>(k);
  if (whole) return fail("is a finished board");

  auto history = j.find("history");
  if (history == j.end() || !history->is_array() || history->size() > kMaxHistory) return fail("has no history");
  for (const json& step : *history) {
    if (!step.is_array() || step.size() != 4) return fail("has a history step that is not two cells");
    std::array<int, 4> s{};
    for (size_t k = 0; k < 4; ++k) {
      // A step is column, row, column, row: with 3 columns and 5 rows, 2, 4, 0, 0 passes and 3, 0,
      // 0, 0 does not.
      const int side = k % 2 == 0 ? r.columns : r.rows;
      if (!step[k].is_number_integer() || step[k].get<int64_t>() < 0 || step[k].get<int64_t>() >= side)
        return fail("has a history step off the board");
      s[k] = static_cast<int>(step[k].get<int64_t>());
    }
    r.history.push_back(s);
  }

  auto items = j.find("items");
  if (items == j.end() || !items->is_object()) return fail("has no items");
  for (int i = 0; i < ItemCount; ++i) {
    auto spent = Whole(*items, kItemNames[i], 0, kIntMax);
    if (!spent) return fail(std::string("has no count of the ") + kItemNames[i] + " item");
    r.itemsSpent[static_cast<size_t>(i)] = *spent;
  }
  auto grid = j.find("grid");
  auto colour = j.find("colour");
  if (grid == j.end() || !grid->is_boolean() || colour == j.end() || !colour->is_boolean())
    return fail("does not say which helpers are shown");
  r.gridShown = grid->get<bool>();
  r.colourShown = colour->get<bool>();
  return r;
}

void StageInProgress::Store(const StageInProgress& record) { SmartPrefs::SetString(kKey, record.ToText()); }

std::optional<StageInProgress> StageInProgress::Load() {
  if (!SmartPrefs::HasKey(kKey)) return std::nullopt;
  // An empty text never passes for a record, so it tells a failed check.
  const std::string text = SmartPrefs::GetString(kKey, "");
  // Stays the reason only when the text came back empty; FromText overwrites it whenever it
  // refuses a text.
  std::string why = "fails its check";
  std::optional<StageInProgress> record;
  if (!text.empty()) record = FromText(text, why);
  if (!record) {
    engine::Log::Error("the board in progress " + why + "; dropped, the stage starts afresh");
    Forget();
  }
  return record;
}

void StageInProgress::Forget() {
  if (SmartPrefs::HasKey(kKey)) SmartPrefs::DeleteKey(kKey);
}
