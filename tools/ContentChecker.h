// Proves that a content tree is complete: every region of the map has a
// stage table that parses and agrees with the map, and its title in each
// language as a text of that language's table, every stage has its
// photograph and every photograph decodes, every text table has the texts
// of the English one with the same placeholders, every label of the scene
// shows a text that exists, every picture and sound the scene names is there, and
// every third-party file has its attribution line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scene/WorldMapContent.h"

class ContentChecker {
 public:
  explicit ContentChecker(std::filesystem::path root) : root_(std::move(root)) {}

  // Every problem found, one line each; empty when the tree is complete.
  std::vector<std::string> Run();

 private:
  void CheckRegions();
  void CheckRegionTitle(const nlohmann::json& region, const std::string& name);
  // Every tile of the map picture is there, decodes and has its size.
  void CheckMapTiles();
  // The map picture's sea brightness, pixel by pixel, across its tiles.
  struct MapBrightness {
    int width = 0, height = 0;
    std::vector<int16_t> pixels;
    int16_t& at(int x, int y) { return pixels[size_t(y) * width + x]; }
    int16_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
  };
  // How much lighter (red + green + blue) than the sea on both sides a line
  // must be to be reported: well above the JPEG's noise on flat sea.
  static constexpr int kLineContrast = 12;
  static int16_t SeaBrightness(uint32_t rgba);
  // No straight light line runs through the map's sea.
  void CheckMapLines(const WorldMapContent& map, const MapBrightness& picture);
  void CheckTextTables();
  void CheckSceneAssets();
  void CheckAttribution();
  void Problem(std::string line) { problems_.push_back(std::move(line)); }

  std::filesystem::path root_;
  std::vector<std::string> problems_;
  // Texts in the English table: the IDs a label may ask for.
  size_t textCount_ = 0;
};
