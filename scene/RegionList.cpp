/*
 * Turns the map's JSON into region entries, skipping unusable ones so that one bad entry does not
 * cost the rest, and picks a title by the device language.
 */
#include "scene/RegionList.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/resources/Resources.h"

std::vector<RegionEntry> RegionList::Load(engine::Engine& engine) {
  std::vector<RegionEntry> regions;
  auto text = engine.GetResources().LoadText("Map/regions");
  // With exceptions off, broken JSON parses to a discarded value, which is no object, so it ends
  // in the empty list.
  nlohmann::json map = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (map.is_object() && map.contains("regions") && map["regions"].is_array()) {
    for (const auto& item : map["regions"]) {
      if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) continue;
      RegionEntry region;
      region.name = item["name"].get<std::string>();
      try {
        // value() falls back only for an absent key, titleKo to title to name, and throws on a
        // value of the wrong type.
        region.title = item.value("title", region.name);
        region.titleKo = item.value("titleKo", region.title);
        region.stages = item.value("stages", 0);
        region.position = {item.value("x", 0.0f), item.value("y", 0.0f)};
      } catch (const nlohmann::json::exception& e) {
        engine::Log::Error("Map/regions.json: the entry of " + region.name + " is malformed (" + e.what() +
                           "); it is left out");
        continue;
      }
      regions.push_back(std::move(region));
    }
  }
  if (regions.empty()) engine::Log::Error("Map/regions.json lists no region; there is nothing to play");
  return regions;
}

// The result refers into the entry, which must outlive it.
const std::string& RegionList::Title(const RegionEntry& region, engine::Engine& engine) {
  return engine.GetDevice().SystemLanguage() == engine::Device::Language::Korean ? region.titleKo : region.title;
}
