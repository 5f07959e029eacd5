// The regions of the world map as Map/regions.json lists them, in map
// order: the name that keys their records, their titles and stage counts,
// and where their marker stands.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {
class Engine;
}

struct RegionEntry {
  std::string name;
  std::string title;
  std::string titleKo;
  int stages = 0;
  engine::Vec2 position;
};

class RegionList {
 public:
  // Empty (with a log line) when the file is missing or lists no region.
  static std::vector<RegionEntry> Load(engine::Engine& engine);
  // The title in the player's language.
  static const std::string& Title(const RegionEntry& region, engine::Engine& engine);
};
