/*
 * Checks a content tree by reading it through the game's own loaders and building the game's scene
 * from it. Run starts an engine on the tree and calls the checks in turn; they reach the engine
 * through Engine::Current() and report through Problem, and Run returns the collected list.
 * CheckTextTables has to run before CheckSceneAssets, which holds the labels against the
 * textCount_ it sets. CheckRegions also starts the map checks, where the tiles are joined into one
 * brightness picture that CheckMapLines searches. A problem mostly ends the check of one item, not
 * the whole run.
 */
#include "tools/ContentChecker.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "records/CsvFileLoad.h"
#include "records/PhotoCredits.h"
#include "scene/BlockTemplate.h"
#include "scene/GameScene.h"
#include "scene/MiniBlockTemplate.h"
#include "scene/SceneArt.h"
#include "scene/WorldMapContent.h"
#include "stagelist/StageView.h"
#include "text/GlobalTextScript.h"
#include "text/LangManager.h"

namespace {

// Pads to at least three digits: 7 gives "007", while 1000 keeps all four.
std::string ThreeDigits(int n) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", n);
  return digits;
}

// The placeholders a text fills in, "{0}{1}", in order of their numbers.
std::string Placeholders(const std::string& text) {
  // A set, so a slot used twice counts once and a translation may place its slots in another order
  // than the reference.
  std::set<std::string> found;
  // One or two digits between the braces make a slot: end - at is 2 for "{0}" and 3 for "{12}",
  // while "{}", "{a}" and "{123}" are passed over. The search goes on from the next character, so
  // "{{0}" still yields "{0}".
  for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1))
    if (size_t end = text.find('}', at); end != std::string::npos && end - at <= 3 &&
                                         text.find_first_not_of("0123456789", at + 1) == end && end > at + 1)
      found.insert(text.substr(at, end - at + 1));
  std::string all;
  for (const std::string& slot : found) all += slot;
  // The word stands in the message as "fills in nothing", and two texts without slots compare
  // equal through it.
  return all.empty() ? "nothing" : all;
}

// A file that cannot be opened gives "", which CheckAttribution reports as missing.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// "Map/worldmap_r2_c7.jpg" -> "Map/worldmap_rR_cC.jpg": a map tile is
// credited by the line of the picture it is cut from, and a stage list's
// cell picture ("Pictures/France/Cells/France_001.jpg") by its photograph's.
// Other names stay.
std::string CreditedName(const std::string& relative) {
  const std::string ext = ".jpg";
  // Skipping 6 of the 7 characters of "/Cells/" keeps its last slash: "Pictures/France" and
  // "/France_001.jpg" are joined.
  if (size_t cells = relative.find("/Cells/"); relative.starts_with("Pictures/") && cells != std::string::npos)
    return relative.substr(0, cells) + relative.substr(cells + 6);
  if (!relative.starts_with("Map/") || !relative.ends_with(ext)) return relative;
  std::string stem = relative.substr(0, relative.size() - ext.size());
  // Gives the index where the run of digits ending at `end` begins, or `end` itself when there is
  // none.
  auto digitsBefore = [&stem](size_t end) {
    size_t start = end;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(stem[start - 1]))) --start;
    return start;
  };
  size_t c = digitsBefore(stem.size());
  // Without digits, or without "_c" before them, the name is no tile's and stays. The test c < 2
  // comes first because c - 2 is unsigned and would wrap round. For "Map/worldmap_r2_c7" c is 17
  // and "_c" stands at 15; the same step then finds r at 14 and "_r" at 12, leaving
  // "Map/worldmap".
  if (c == stem.size() || c < 2 || stem.compare(c - 2, 2, "_c") != 0) return relative;
  size_t r = digitsBefore(c - 2);
  if (r == c - 2 || r < 2 || stem.compare(r - 2, 2, "_r") != 0) return relative;
  return stem.substr(0, r - 2) + "_rR_cC" + ext;
}

}  // namespace

std::vector<std::string> ContentChecker::Run() {
  // A second Run starts from an empty list instead of repeating the first one's problems.
  problems_.clear();
  if (!std::filesystem::is_directory(root_)) {
    Problem("no content tree at " + root_.string());
    return problems_;
  }
  // One engine on the null backends serves the lookups and the scene, as in
  // the game: names without extension, letter case ignored.
  engine::EngineOptions options;
  options.assets = root_;
  // Must outlive the checks below, which look it up through Engine::Current().
  engine::Engine engine(std::move(options));
  CheckRegions();
  CheckTextTables();
  CheckSceneAssets();
  CheckAttribution();
  return problems_;
}

void ContentChecker::CheckRegions() {
  engine::Resources& resources = engine::Engine::Current().GetResources();
  auto text = resources.LoadText("Map/regions");
  if (!text) {
    Problem("Map/regions.json is missing");
    return;
  }
  // With exceptions turned off a broken file comes back as a discarded value, which the next line
  // tests for.
  nlohmann::json map = nlohmann::json::parse(*text, nullptr, false);
  if (map.is_discarded() || !map.contains("regions") || !map["regions"].is_array()) {
    Problem("Map/regions.json does not parse or has no list of regions");
    return;
  }
  CheckMapTiles();
  const PhotoCredits credits = PhotoCredits::Load(resources);
  std::set<std::string> seen;
  for (const auto& region : map["regions"]) {
    if (!region.contains("name") || !region["name"].is_string()) {
      Problem("Map/regions.json has a region without a name");
      continue;
    }
    std::string name = region["name"].get<std::string>();
    // A repeated name is reported, but its entry is still checked like any other.
    if (!seen.insert(name).second) Problem("region " + name + " is on the map twice");
    if (name.find_first_of(";=:/,") != std::string::npos) Problem("region " + name + " has a separator in its name");
    CheckRegionTitle(region, name);
    std::vector<StageData> stages;
    try {
      // A table that does not parse ends the checks of this region only, because without its
      // stages there is nothing to compare; the next region is still looked at.
      CsvFileLoad::OnLoadCSV(engine::Resources::Key(name), stages);
    } catch (const std::exception& e) {
      Problem("region " + name + ": its stage table does not parse: " + e.what());
      continue;
    }
    // A count that is missing or no integer becomes -1, which no table size equals, so it is
    // always reported.
    int listed = region.contains("stages") && region["stages"].is_number_integer() ? region["stages"].get<int>() : -1;
    if (listed != static_cast<int>(stages.size()))
      Problem("region " + name + ": the map says " + std::to_string(listed) + " stages, its table has " +
              std::to_string(stages.size()));
    if (stages.empty()) Problem("region " + name + " has no stages");
    for (size_t k = 0; k < stages.size(); ++k) {
      const StageData& stage = stages[k];
      // Stages count from 1 in file names: for France k = 2 asks for "Pictures/France/France_003".
      std::string picture = "Pictures/" + name + "/" + name + "_" + ThreeDigits(static_cast<int>(k) + 1);
      if (!resources.Exists(picture)) {
        Problem("region " + name + " stage " + std::to_string(k + 1) + ": no photograph " + picture);
      } else if (!resources.LoadSprite(picture)) {
        Problem("region " + name + " stage " + std::to_string(k + 1) + ": the photograph " + picture +
                " does not decode");
      }
      if (!credits.Find(picture))
        Problem("region " + name + " stage " + std::to_string(k + 1) + ": the photograph " + picture +
                " has no credit in PhotoCredits.json (tools: make-photo-credits)");
      std::string cell = StageView::CellPictureName(name, static_cast<int>(k) + 1);
      if (!resources.Exists(cell))
        Problem("region " + name + " stage " + std::to_string(k + 1) + ": no cell picture " + cell +
                " (tools: make-cell-pictures)");
      if (stage.StageType() != 0 && stage.StageType() != 1)
        Problem("region " + name + " stage " + std::to_string(k + 1) + ": unknown stage type");
    }
    // Lets go of this region's decoded photographs before the next region loads its own, so they
    // do not pile up.
    resources.UnloadUnused();
  }
}

void ContentChecker::CheckRegionTitle(const nlohmann::json& region, const std::string& name) {
  if (!region.contains("textId") || !region["textId"].is_number_integer()) {
    Problem("region " + name + " has no textId for its title");
    return;
  }
  const int id = region["textId"].get<int>();
  // Each language's table holds the title the map gives for that language.
  for (const auto& [table, field] : {std::pair{"lang/str_en", "title"}, std::pair{"lang/str_ko", "titleKo"}}) {
    // A table that cannot be loaded is read as an empty one, so every ID is past its end and gets
    // reported below.
    std::vector<std::string> texts =
        LangManager::ParseTable(engine::Engine::Current().GetResources().LoadText(table).value_or(""));
    if (id < 0 || static_cast<size_t>(id) >= texts.size()) {
      Problem("region " + name + ": " + table + " has no text " + std::to_string(id));
      continue;
    }
    // A missing title counts as "". ParseTable never returns an empty line, so that always differs
    // from the table's text and is reported.
    std::string title = region.contains(field) && region[field].is_string() ? region[field].get<std::string>() : "";
    if (texts[static_cast<size_t>(id)] != title)
      Problem("region " + name + ": text " + std::to_string(id) + " of " + table + " reads " +
              texts[static_cast<size_t>(id)] + ", the map's title is " + title);
  }
}

void ContentChecker::CheckTextTables() {
  engine::Resources& resources = engine::Engine::Current().GetResources();
  std::vector<std::string> tables = resources.NamesUnder("lang");
  std::erase_if(tables, [](const std::string& n) { return n.find("readme") != std::string::npos; });
  if (tables.empty()) {
    Problem("no text tables under lang/");
    return;
  }
  // English is what the others are held against, and what the game falls back to.
  if (auto english = std::find(tables.begin(), tables.end(), "lang/str_en"); english != tables.end())
    std::iter_swap(tables.begin(), english);
  std::vector<std::string> reference;
  for (const std::string& table : tables) {
    std::string text = resources.LoadText(table).value_or("");
    // Read as the game reads it, which stops at the first empty line.
    std::vector<std::string> texts = LangManager::ParseTable(text);
    // Counts every line with something in it, also beyond an empty one, and is then held against
    // what ParseTable kept. For "A", an empty line and "B" it reaches 2 while ParseTable returns
    // 1. The gap inside a CR LF has no length and adds nothing.
    size_t written = 0;
    for (size_t at = 0; at < text.size();) {
      size_t end = std::min(text.find_first_of("\r\n", at), text.size());
      if (end > at) ++written;
      at = end + 1;
    }
    if (written > texts.size()) Problem(table + ": lines after an empty line are never read");
    // The first table is the reference and is not compared with itself. When there is no English
    // table, whichever is listed first takes its place.
    if (table == tables.front()) {
      reference = texts;
      textCount_ = texts.size();
      continue;
    }
    if (texts.size() != reference.size())
      Problem(table + " has " + std::to_string(texts.size()) + " texts, " + tables.front() + " has " +
              std::to_string(reference.size()));
    // Stops at the shorter table; texts missing from either side are already covered by the count
    // above.
    for (size_t id = 0; id < std::min(texts.size(), reference.size()); ++id)
      if (Placeholders(texts[id]) != Placeholders(reference[id]))
        Problem(table + " text " + std::to_string(id) + " fills in " + Placeholders(texts[id]) + ", " + tables.front() +
                " fills in " + Placeholders(reference[id]));
  }
}

void ContentChecker::CheckSceneAssets() {
  engine::Engine& engine = engine::Engine::Current();
  GameScene::Build(engine);
  // The templates the scene copies at run time, once each.
  BlockTemplate::Build(engine.GetScene());
  MiniBlockTemplate::Build(engine.GetScene());
  // Read only after the scene and both templates are built, so that pictures asked for by the
  // templates are included.
  for (const std::string& picture : SceneArt::AskedFor())
    if (!engine.GetResources().Exists(picture))
      Problem("the scene names the picture " + picture + ", which is missing");
  for (engine::AudioSource* source : engine.GetScene().FindObjectsOfType<engine::AudioSource>(true))
    if (!engine.GetResources().Exists(source->Clip()))
      Problem("the scene names the sound " + source->Clip() + ", which is missing");
  // A label with TextID below 0 has no text and is left out; the others must lie within the
  // reference table's count.
  for (GlobalTextScript* label : engine.GetScene().FindObjectsOfType<GlobalTextScript>(true))
    if (label->TextID >= 0 && static_cast<size_t>(label->TextID) >= textCount_)
      Problem("the label " + label->GetGameObject().Path() + " shows text " + std::to_string(label->TextID) +
              ", which the text tables do not have");
}

void ContentChecker::CheckMapTiles() {
  engine::Resources& resources = engine::Engine::Current().GetResources();
  auto map = WorldMapContent::Load(resources);
  if (!map) {
    Problem("Map/regions.json does not describe the map picture and its tiles");
    return;
  }
  // The whole picture's brightness, put together from its tiles, so that a
  // line along a tile's edge is seen against the next tile's pixels too.
  MapBrightness picture{map->pixelWidth, map->pixelHeight,
                        std::vector<int16_t>(size_t(map->pixelWidth) * map->pixelHeight, -1)};
  // The picture starts out as -1 everywhere, so the place of a tile that is missing or has the
  // wrong size counts as land, and no line is reported in it.
  for (int row = 0; row < map->rows; ++row)
    for (int column = 0; column < map->columns; ++column) {
      std::string name = map->TileName(row, column);
      engine::Rect expected = map->TilePixels(row, column);
      auto tile = resources.LoadSprite(name);
      if (!tile) {
        Problem("the map tile " + name + " is missing or does not decode");
      } else if (tile->Width() != expected.width || tile->Height() != expected.height) {
        Problem("the map tile " + name + " is " + std::to_string(int(tile->Width())) + " x " +
                std::to_string(int(tile->Height())) + " pixels, not " + std::to_string(int(expected.width)) + " x " +
                std::to_string(int(expected.height)));
      } else if (tile->texture->Pixels()) {
        // The tile's own coordinates are shifted by its rectangle's corner, so neighbouring tiles
        // meet in the picture as they do on the map.
        for (int y = 0; y < int(expected.height); ++y)
          for (int x = 0; x < int(expected.width); ++x)
            picture.at(int(expected.x) + x, int(expected.y) + y) = SeaBrightness(tile->texture->PixelAt(x, y));
      }
      // Released before UnloadUnused, since a tile still held here would count as in use and stay
      // loaded.
      tile.reset();
      resources.UnloadUnused();
    }
  CheckMapLines(*map, picture);
}

// A sea pixel's brightness (red + green + blue), -1 for land and for pixels
// no tile gave.
int16_t ContentChecker::SeaBrightness(uint32_t rgba) {
  // Red sits in the top byte and alpha in the lowest. 0x2060A0FF is 32, 96, 160: blue exceeds red
  // by more than 40 and is not below green, so it is sea with brightness 288. The grey 0x808080FF
  // gives -1. The largest sum, 765, fits int16_t.
  int r = int(rgba >> 24), g = int(rgba >> 16 & 0xFF), b = int(rgba >> 8 & 0xFF);
  return b > r + 40 && b >= g ? int16_t(r + g + b) : int16_t(-1);
}

// A straight light line through the sea, one or two pixels wide, is never
// part of the drawing: the sea only changes slowly towards the coasts. Such a
// line shows at the closest zoom like a seam between tiles, so each one
// running a fifth of a tile is reported with the tile it starts in.
void ContentChecker::CheckMapLines(const WorldMapContent& map, const MapBrightness& picture) {
  // A tile size of 512 gives 102 pixels. The minimum of 1 matters for tiles under 5 pixels: with
  // 0, every pixel that is not part of a line would match the run test below.
  const int longest = std::max(1, map.tile / 5);
  // Both widths, or two stretches of one broken line, can give the same message; the set keeps it
  // once and sorts the report.
  std::set<std::string> found;
  // Walks the picture along lines (vertical when `down`), looking at bands of
  // `width` pixels whose sea is lighter than the sea on both sides.
  auto walk = [&](bool down, int width) {
    const int across = down ? picture.width : picture.height, along = down ? picture.height : picture.width;
    // Swaps the coordinates for rows, so one loop serves both directions: a goes across the lines
    // and b along them.
    auto at = [&](int a, int b) { return down ? picture.at(a, b) : picture.at(b, a); };
    // These limits keep a pixel on each side of the band inside the picture, so a line on its
    // outermost edge is not looked at.
    for (int a = 1; a + width < across; ++a) {
      int run = 0;
      for (int b = 0; b < along; ++b) {
        int before = at(a - 1, b), after = at(a + width, b), dimmest = INT16_MAX;
        for (int k = 0; k < width; ++k) dimmest = std::min<int>(dimmest, at(a + k, b));
        // The band's dimmest pixel has to beat the brighter neighbour by kLineContrast: beside 300
        // and 310, a band of 340 and 335 is judged by 335 against 310. Land in the band or on
        // either side is -1 and breaks the run.
        bool light = before >= 0 && after >= 0 && dimmest >= 0 && dimmest >= std::max(before, after) + kLineContrast;
        run = light ? run + 1 : 0;
        // Equality, not "at least", reports a long line once, when it reaches the length. With
        // longest at 100, a run beginning at b = 40 gets there at b = 139, and start comes back as
        // 40.
        if (run != longest) continue;
        int start = b - longest + 1;
        int x = down ? a : start, y = down ? start : a;
        // The start is turned into a tile and a place within it: with tiles of 512, x = 1300 is
        // column 276 of the tile in map column 2.
        int row = y / map.tile, column = x / map.tile;
        std::string where = down ? "column " + std::to_string(x % map.tile) : "row " + std::to_string(y % map.tile);
        found.insert("the map tile " + map.TileName(row, column) + " has a light line through the sea along " + where);
      }
    }
  };
  // Width 2 is needed as well, because in a line two pixels wide each pixel has an equally light
  // neighbour and width 1 sees no contrast.
  for (bool down : {true, false})
    for (int width : {1, 2}) walk(down, width);
  for (const std::string& line : found) Problem(line);
}

void ContentChecker::CheckAttribution() {
  std::string attribution = ReadFile(root_ / "ATTRIBUTION.md");
  if (attribution.empty()) {
    Problem("ATTRIBUTION.md is missing");
    return;
  }
  // Everything made by others: the photographs, the map picture, the fonts.
  std::error_code error;
  for (const char* folder : {"Pictures", "Map", "Fonts"}) {
    std::filesystem::path dir = root_ / folder;
    // A tree without one of these folders has nothing in it to credit, so that is no problem here.
    if (!std::filesystem::is_directory(dir)) continue;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      if (!it->is_regular_file()) continue;
      // The generic form has forward slashes on every platform, as the attribution lines and the
      // prefixes in CreditedName do.
      std::string relative = std::filesystem::relative(it->path(), root_).generic_string();
      if (relative == "Map/regions.json") continue;
      // The map's tiles share the credit line of the picture they are cut from.
      relative = CreditedName(relative);
      // The bars on both sides make the whole table cell match, so a name is not found as part of
      // a longer one.
      if (attribution.find("| " + relative + " |") == std::string::npos)
        Problem(relative + " has no attribution line in ATTRIBUTION.md");
    }
  }
}
