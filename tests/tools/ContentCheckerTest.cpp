/*
 * Runs the content checker over the shipped assets, which must give no problem at all, and over
 * copies damaged on purpose, where each damage must be named in the problems returned. A damaging
 * test first calls CopyAssets, then edits files below `copy`, then calls Check once and searches
 * the result with Mentions. The shipped tree itself is only read. Some tests also expect that a
 * neighbouring, undamaged item is not reported.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/StaticsFixture.h"
#include "tools/ContentChecker.h"

namespace {

class ContentCheckerTest : public testing_support::StaticsFixture {
 public:
  void SetUp() override {
    StaticsFixture::SetUp();
    // Only chooses a name, random so that test runs side by side do not share a folder. CopyAssets
    // creates it; in a test without a copy, remove_all finds nothing and that is no error.
    copy = std::filesystem::temp_directory_path() / ("globelle-content-" + std::to_string(std::random_device{}()));
  }
  void TearDown() override {
    std::filesystem::remove_all(copy);
    StaticsFixture::TearDown();
  }
  // A copy of the shipped tree that a test may break.
  void CopyAssets() {
    std::filesystem::copy(testing_support::EngineFixture::AssetsDir(), copy, std::filesystem::copy_options::recursive);
  }
  std::vector<std::string> Check(const std::filesystem::path& root) {
    // The echo is one setting for the whole process, so it goes back on for the tests that follow.
    engine::Log::SetEcho(false);
    auto problems = ContentChecker(root).Run();
    engine::Log::SetEcho(true);
    return problems;
  }
  // Matches any part of a problem, so a test can leave out words or numbers that change with the
  // assets.
  static bool Mentions(const std::vector<std::string>& problems, const std::string& words) {
    for (const auto& p : problems)
      if (p.find(words) != std::string::npos) return true;
    return false;
  }
  std::filesystem::path copy;
};

}  // namespace

TEST_F(ContentCheckerTest, TheShippedTreeIsComplete) {
  auto problems = Check(testing_support::EngineFixture::AssetsDir());
  // One failure for each problem, so a single run lists every gap.
  for (const auto& p : problems) ADD_FAILURE() << p;
}

namespace {

// Lets `edit` change a text file as a list of lines counted from 0, so lines.at(18) is the
// nineteenth line. The reader is closed before the file is truncated, and the writer closes on
// return, so a Check afterwards sees the whole new text. Every line, the last one too, ends in a
// newline.
void RewriteLines(const std::filesystem::path& file, const std::function<void(std::vector<std::string>&)>& edit) {
  std::vector<std::string> lines;
  {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  edit(lines);
  std::ofstream out(file, std::ios::trunc);
  for (const std::string& line : lines) out << line << '\n';
}

// Lightens two columns of a map tile's sea as a faint white line drawn
// over it would, and writes the tile back as a JPEG.
void DrawLightLine(const std::filesystem::path& tile, int column) {
  SDL_Surface* read = IMG_Load(tile.c_str());
  ASSERT_TRUE(read);
  SDL_Surface* pixels = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(read);
  ASSERT_TRUE(pixels);
  for (int y = 0; y < pixels->h; ++y)
    for (int x = column; x < column + 2; ++x) {
      // Rows are `pitch` bytes apart, which may be more than 3 * width because of padding.
      auto* p = static_cast<Uint8*>(pixels->pixels) + y * pixels->pitch + x * 3;
      // Takes a pixel for sea when its blue is more than 40 above its red, and leaves land as it
      // is. A sea pixel of (20, 60, 120) becomes (40, 66, 125): mostly the red rises, and min
      // keeps a bright channel from wrapping round past 255.
      if (p[2] > p[0] + 40) {
        p[0] = Uint8(std::min(255, p[0] + 20));
        p[1] = Uint8(std::min(255, p[1] + 6));
        p[2] = Uint8(std::min(255, p[2] + 5));
      }
    }
  EXPECT_EQ(IMG_SaveJPG(pixels, tile.c_str(), 90), 0);
  SDL_FreeSurface(pixels);
}

}  // namespace

// All the damage goes into one copy and is checked in one run, so this also shows that the checker
// carries on after a problem. Each gap needs a file of its own, or one could hide another.
TEST_F(ContentCheckerTest, EachKindOfGapIsReported) {
  CopyAssets();
  std::filesystem::remove(copy / "Pictures/France/France_003.jpg");
  {  // a photograph that does not decode
    std::ofstream broken(copy / "Pictures/India/India_002.jpg", std::ios::binary | std::ios::trunc);
    broken << "not a picture";
  }
  {  // a table line that does not parse
    std::ofstream table(copy / "Csv/germany.csv", std::ios::app);
    table << "11,0,x,4,0\n";
  }
  {  // a grid the board does not play
    std::ofstream table(copy / "Csv/northamerica.csv", std::ios::app);
    table << "13,0,120,120,0\n";
  }
  {  // one text more in one language than in the others
    std::ofstream ko(copy / "lang/str_ko.txt", std::ios::app);
    ko << "extra\n";
  }
  std::filesystem::remove(copy / "UI/block_outline.svg");
  std::filesystem::remove(copy / "Sounds/03_swap_fail.wav");
  {  // a new photograph nobody credited
    std::filesystem::copy_file(copy / "Pictures/Asia/Asia_001.jpg", copy / "Pictures/Asia/Asia_009.jpg");
  }
  std::filesystem::remove(copy / "Pictures/Europe/Cells/Europe_004.jpg");
  RewriteLines(copy / "PhotoCredits.json", [](std::vector<std::string>& lines) {
    // Renames the key to one of the same length and leaves the rest of the line alone, so the JSON
    // still parses and only the credit for Africa_002 is gone.
    for (std::string& line : lines)
      if (line.find("\"Pictures/Africa/Africa_002\"") != std::string::npos)
        line.replace(line.find("Africa_002"), 10, "Africa_0x2");
  });
  std::filesystem::remove(copy / "Map/worldmap_r1_c3.jpg");
  // Puts a full 600 x 600 tile where one of 600 x 300 belongs: the picture decodes, and only its
  // size is wrong.
  std::filesystem::copy_file(copy / "Map/worldmap_r0_c0.jpg", copy / "Map/worldmap_r4_c8.jpg",
                             std::filesystem::copy_options::overwrite_existing);
  DrawLightLine(copy / "Map/worldmap_r2_c4.jpg", 120);  // the South Atlantic
  auto problems = Check(copy);
  EXPECT_TRUE(Mentions(problems, "no photograph Pictures/France/France_003")) << problems.size();
  EXPECT_TRUE(Mentions(problems, "the map tile Map/worldmap_r2_c4 has a light line through the sea along column 120"));
  EXPECT_TRUE(Mentions(problems, "the map tile Map/worldmap_r1_c3 is missing"));
  EXPECT_TRUE(Mentions(problems, "the map tile Map/worldmap_r4_c8 is 600 x 600 pixels, not 600 x 300"));
  EXPECT_TRUE(Mentions(problems, "Pictures/India/India_002 does not decode"));
  EXPECT_TRUE(Mentions(problems, "Germany: its stage table does not parse"));
  EXPECT_TRUE(
      Mentions(problems, "NorthAmerica: its stage table does not parse: stage table line 14: a grid of 120 x 120"));
  EXPECT_TRUE(Mentions(problems, "lang/str_ko has"));
  EXPECT_TRUE(Mentions(problems, "picture UI/block_outline"));
  EXPECT_TRUE(Mentions(problems, "sound Sounds/03_swap_fail"));
  EXPECT_TRUE(Mentions(problems, "Pictures/Asia/Asia_009.jpg has no attribution line"));
  EXPECT_TRUE(Mentions(problems, "no cell picture Pictures/europe/Cells/Europe_004"));
  EXPECT_TRUE(Mentions(problems, "Pictures/Africa/Africa_002 has no credit in PhotoCredits.json"));
}

TEST_F(ContentCheckerTest, TextTablesMustAgreeWithEnglish) {
  CopyAssets();
  // The travel question loses its region name in Korean.
  RewriteLines(copy / "lang/str_ko.txt", [](auto& lines) { lines.at(18) = "여행을 떠나 볼까요?"; });
  // An empty line in the fallback table hides everything after it.
  RewriteLines(copy / "lang/str.txt", [](auto& lines) { lines.insert(lines.begin() + 30, ""); });
  auto problems = Check(copy);
  EXPECT_TRUE(Mentions(problems, "lang/str_ko text 18 fills in nothing, lang/str_en fills in {0}")) << problems.size();
  EXPECT_TRUE(Mentions(problems, "lang/str: lines after an empty line are never read"));
  // The empty line went in at index 30, so texts 0 to 29 are still read: 30 of them.
  EXPECT_TRUE(Mentions(problems, "lang/str has 30 texts, lang/str_en has"));
  // The Korean edit replaced a line and added none, so its count still agrees with English and
  // only the missing {0} may be reported.
  EXPECT_FALSE(Mentions(problems, "lang/str_ko has"));
}

TEST_F(ContentCheckerTest, EveryRegionsTitleIsATextOfEachLanguage) {
  CopyAssets();
  // France's line in the Korean table says Germany, and Asia has no line.
  RewriteLines(copy / "lang/str_ko.txt", [](auto& lines) { lines.at(63) = "독일"; });
  // Swaps the whole line, comma included, to keep the JSON well formed. The number 9999 is past
  // the end of the text tables.
  RewriteLines(copy / "Map/regions.json", [](auto& lines) {
    for (std::string& line : lines)
      if (line.find("\"textId\": 68") != std::string::npos) line = "      \"textId\": 9999,";
  });
  auto problems = Check(copy);
  EXPECT_TRUE(Mentions(problems, "region France: text 63 of lang/str_ko reads 독일, the map's title is 프랑스"))
      << problems.size();
  EXPECT_TRUE(Mentions(problems, "region Asia: lang/str_en has no text 9999"));
  // The Korean word for Germany now stands on France's line too, but Germany's own line is
  // unchanged, so it must not be blamed.
  EXPECT_FALSE(Mentions(problems, "region Germany"));
}
