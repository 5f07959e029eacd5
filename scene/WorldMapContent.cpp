/*
 * Turns the JSON text of Map/regions into a checked description of the map picture and works out
 * where a tile lies in it. Load is strict about the picture and its grid, where one bad field
 * gives up the whole map, and lenient about regions, where a bad entry loses only itself or the
 * one field. The tile methods are plain arithmetic on the loaded numbers, so they rely on those
 * checks.
 */
#include "scene/WorldMapContent.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

using engine::Log;

namespace {
// Leaves out untouched when the key is absent or of the wrong kind, so the caller's default
// survives, such as -1 for textId.
template <class T>
bool Read(const nlohmann::json& doc, const char* key, T& out) {
  auto it = doc.find(key);
  if (it == doc.end()) return false;
  if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string()) return false;
  } else if (!it->is_number()) {
    return false;
  }
  out = it->get<T>();
  return true;
}
}  // namespace

std::optional<WorldMapContent> WorldMapContent::Load(const engine::Resources& resources) {
  auto text = resources.LoadText("Map/regions");
  if (!text) return std::nullopt;
  // With exceptions off, bad JSON gives a discarded value, which is not an object, so ok turns
  // false below.
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  WorldMapContent map;
  float width = 0, height = 0;
  bool ok = doc.is_object() && Read(doc, "picture", map.picture) && Read(doc, "width", width) &&
            Read(doc, "height", height) && Read(doc, "tile", map.tile) && Read(doc, "columns", map.columns) &&
            Read(doc, "rows", map.rows) && doc.contains("pixels") && doc["pixels"].is_array() &&
            doc["pixels"].size() == 2 && doc["pixels"][0].is_number_integer() && doc["pixels"][1].is_number_integer() &&
            doc.contains("regions") && doc["regions"].is_array();
  if (ok) {
    map.pixelWidth = doc["pixels"][0].get<int>();
    map.pixelHeight = doc["pixels"][1].get<int>();
    // The tile > 0 test must come before the divisions, which round up: 1000 pixels in tiles of
    // 256 need (1000 + 255) / 256 = 4 columns.
    ok = width > 0 && height > 0 && map.tile > 0 && map.columns > 0 && map.rows > 0 &&
         map.columns == (map.pixelWidth + map.tile - 1) / map.tile &&
         map.rows == (map.pixelHeight + map.tile - 1) / map.tile;
  }
  if (!ok) {
    Log::Error("Map/regions.json does not describe the map picture and its tiles; there is no world map");
    return std::nullopt;
  }
  map.size = {width, height};
  for (const auto& entry : doc["regions"]) {
    Region region;
    float x = 0, y = 0;
    if (!entry.is_object() || !Read(entry, "name", region.name) || region.name.empty()) {
      Log::Error("Map/regions.json has a region without a name; it is left out");
      continue;
    }
    Read(entry, "title", region.title);
    Read(entry, "titleKo", region.titleKo);
    Read(entry, "x", x);
    Read(entry, "y", y);
    Read(entry, "stages", region.stages);
    Read(entry, "textId", region.textId);
    region.position = {x, y};
    map.regions.push_back(std::move(region));
  }
  return map;
}

std::string WorldMapContent::TileName(int row, int column) const {
  return picture + "_r" + std::to_string(row) + "_c" + std::to_string(column);
}

// Indexes count from 0 and must stay below rows and columns. With tile 256 and pixelWidth 1000,
// column 3 starts at 768 and is min(256, 232) = 232 wide.
engine::Rect WorldMapContent::TilePixels(int row, int column) const {
  float x = static_cast<float>(column * tile), y = static_cast<float>(row * tile);
  return {x, y, std::min(static_cast<float>(tile), static_cast<float>(pixelWidth) - x),
          std::min(static_cast<float>(tile), static_cast<float>(pixelHeight) - y)};
}
