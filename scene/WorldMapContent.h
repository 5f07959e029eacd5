// What Map/regions.json says about the world map: the size of the picture
// in map units and in pixels, how it is cut into tiles, and the region
// markers (name, titles, place on the map, stage count), in map order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vector.h"

namespace engine {
class Resources;
}

struct WorldMapContent {
  struct Region {
    std::string name;
    std::string title;      // English
    std::string titleKo;    // Korean
    engine::Vec2 position;  // map units from the picture's centre, y up
    int stages = 0;
    int textId = -1;  // its title's line in the text tables; -1 for none
  };

  std::string picture;  // the tiles are picture + "_rR_cC"
  engine::Vec2 size;    // map units at scale 1
  int pixelWidth = 0, pixelHeight = 0;
  int tile = 0;  // pixels of a full tile's side
  int columns = 0, rows = 0;
  std::vector<Region> regions;

  // None (and a log line) when the file is missing, does not parse or lacks
  // a field; regions without a name are left out with a log line.
  static std::optional<WorldMapContent> Load(const engine::Resources& resources);

  std::string TileName(int row, int column) const;
  // The tile's pixels inside the whole picture, top-left origin; the last
  // row and column take what is left.
  engine::Rect TilePixels(int row, int column) const;
};
