/*
 * Checks how stage tables are read and cached. Some tests hand text straight to the parser and
 * compare the rows it appends. Others ask for a region by name, which loads its file into a cache
 * holding one table at a time, so the order of calls decides which table answers. Rewriting a file
 * between two calls shows whether the second one read it again.
 */
#include "records/CsvFileLoad.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

// The fixture tables, copied into the test's own folder so that a test can
// change a table behind the cache's back.
class CsvFileLoadTest : public testing_support::EngineFixture {
 public:
  // Loads read from the copy, so Rewrite leaves the shared tables untouched.
  void Configure(engine::EngineOptions& options) override {
    fs::copy(TestDataDir() / "assets", Assets(), fs::copy_options::recursive);
    options.assets = Assets();
  }
  fs::path Assets() const { return DataDir() / "assets"; }
  // Binary mode keeps the line ends exactly as given. The stream is a temporary, closed at the end
  // of the statement, so the next load finds the full text.
  void Rewrite(const std::string& table, const std::string& text) const {
    std::ofstream(Assets() / "Csv" / (table + ".csv"), std::ios::binary) << text;
  }
};

std::vector<StageData> Parse(std::string_view text) {
  std::vector<StageData> rows;
  CsvFileLoad::OnLoadTextAsset(text, rows);
  return rows;
}

}  // namespace

TEST_F(CsvFileLoadTest, RowsAreReadByPositionAfterTheHeader) {
  const StageData a(1, 0, 3, 3, 2), b(2, 1, 4, 4, 3);
  struct Case {
    const char* name;
    const char* text;
    std::vector<StageData> expected;
  };
  // The first line is dropped whatever it says, so a bare word does for a header. Fields are
  // trimmed and a plus sign is accepted: the line with spaces and a tab gives 1, 0, 3, 3, -2, and
  // what follows the fifth field is ignored. Rows stay in file order, so stage 7 may come before
  // 1.
  const std::vector<Case> cases = {
      {"final line feed", "StageNum,StageType,Column,Row,ExceptCount\n1,0,3,3,2\n2,1,4,4,3\n", {a, b}},
      {"no final line feed keeps the last stage", "header\n1,0,3,3,2\n2,1,4,4,3", {a, b}},
      {"carriage returns", "header\r\n1,0,3,3,2\r\n2,1,4,4,3\r\n", {a, b}},
      {"blank text after the last line feed", "header\n1,0,3,3,2\n \r", {a}},
      {"signs, white space and extra fields", "header\n +1 , 0,3 ,\t3,-2 ,note,more\n", {StageData(1, 0, 3, 3, -2)}},
      {"numbers out of order", "header\n7,0,3,3,2\n1,1,4,4,3\n", {StageData(7, 0, 3, 3, 2), StageData(1, 1, 4, 4, 3)}},
      {"header only", "header\n", {}},
      {"header without line feed", "header", {}},
      {"empty text", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.expected) << c.name;
}

// The board plays 2 to 12 blocks a side (the shipped tables go to 6): a
// 120 x 120 stage played at 2 frames a second, 70000 x 70000 ran out of
// memory. Such a line is refused like a malformed one, naming its line.
TEST_F(CsvFileLoadTest, GridsBeyondWhatTheBoardPlaysAreRefused) {
  // Both limits are inclusive and each side is tested by itself: 2 x 12 passes, while 4 x 1 and 4
  // x 13 fail on one side alone.
  const struct {
    const char* line;
    bool refused;
  } cases[] = {
      {"2,0,2,2,0", false}, {"2,0,12,12,0", false},  {"2,0,2,12,0", false},       {"2,0,1,4,0", true},
      {"2,0,4,1,0", true},  {"2,0,13,4,0", true},    {"2,0,4,13,0", true},        {"2,0,0,0,0", true},
      {"2,0,-3,4,0", true}, {"2,0,120,120,0", true}, {"2,0,70000,70000,0", true},
  };
  for (const auto& c : cases) {
    std::vector<StageData> rows;
    std::string text = std::string("header\n1,0,3,3,2\n") + c.line + "\n";
    if (!c.refused) {
      EXPECT_NO_THROW(CsvFileLoad::OnLoadTextAsset(text, rows)) << c.line;
      continue;
    }
    try {
      CsvFileLoad::OnLoadTextAsset(text, rows);
      ADD_FAILURE() << c.line << " was read";
    } catch (const StageTableError& e) {
      EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("2 to 12"), std::string::npos) << e.what();
    }
    EXPECT_EQ(rows, (std::vector<StageData>{StageData(1, 0, 3, 3, 2)})) << c.line;
  }
}

TEST_F(CsvFileLoadTest, MalformedLinesFailAndKeepTheRowsBeforeThem) {
  // A blank end is accepted in the first test, but a blank line counts as malformed once another
  // row follows it. 9999999999 exceeds 2147483647, the largest signed 32-bit value.
  const std::vector<const char*> texts = {
      "header\n1,0,3,3,2\n2,0,3,3\n",             // four fields
      "header\n1,0,3,3,2\n2,0,x,3,3\n",           // not a number
      "header\n1,0,3,3,2\n2,0,,3,3\n",            // empty field
      "header\n1,0,3,3,2\n2,0,3.5,3,3\n",         // not an integer
      "header\n1,0,3,3,2\n2,0,3,3,9999999999\n",  // beyond 32 bits
      "header\n1,0,3,3,2\n\n2,0,3,3,3\n",         // a blank line inside
  };
  for (const char* text : texts) {
    // This row is there before the call: a failed parse must neither clear what the caller had nor
    // drop the good row it had already appended.
    std::vector<StageData> rows = {StageData(9, 9, 9, 9, 9)};
    EXPECT_THROW(CsvFileLoad::OnLoadTextAsset(text, rows), StageTableError) << text;
    EXPECT_EQ(rows, (std::vector<StageData>{StageData(9, 9, 9, 9, 9), StageData(1, 0, 3, 3, 2)})) << text;
  }
}

TEST_F(CsvFileLoadTest, RegionNamesIgnoreCaseAndShareOneCachedTable) {
  EXPECT_EQ(CsvFileLoad::GetCurrentRegionStageCount("sampleregion"), 3);
  // Changed behind the cache's back: only a reload would notice.
  Rewrite("sampleregion", "header\n1,0,3,3,2\n");
  EXPECT_EQ(CsvFileLoad::GetCurrentRegionStageCount("SampleRegion"), 3);
  EXPECT_EQ(CsvFileLoad::GetCategoryStageCount("SAMPLEREGION"), 3);
  // Loading another region replaces the cached table, so the next call for SampleRegion reads the
  // file again and finds the single row written above.
  EXPECT_EQ(CsvFileLoad::GetCategoryStageCount("SecondRegion"), 2);
  EXPECT_EQ(CsvFileLoad::GetCurrentRegionStageCount("SampleRegion"), 1);
}

TEST_F(CsvFileLoadTest, LookupsAnswerTheStagesFields) {
  // sampleregion: 1,0,3,4,2 / 2,1,4,4,3 / 3,0,4,5,0
  EXPECT_EQ(CsvFileLoad::GetCategoryStageType("SampleRegion", 1), 0);
  EXPECT_EQ(CsvFileLoad::GetCategoryStageType("SampleRegion", 2), 1);
  EXPECT_EQ(CsvFileLoad::GetCategoryStageExceptBlockCount("SampleRegion", 1), 2);
  // The pair is (Row, Column): the count down first.
  EXPECT_EQ(CsvFileLoad::GetCategoryStageColumnRowCount("SampleRegion", 3), engine::Vec2(5, 4));
  ASSERT_NE(CsvFileLoad::GetStageDatas(), nullptr);
  EXPECT_EQ(CsvFileLoad::GetStageDatas()->size(), 3u);
  // The CR LF table reads the same as a LF one.
  EXPECT_EQ(CsvFileLoad::GetCategoryStageColumnRowCount("SecondRegion", 2), engine::Vec2(3, 3));
}

TEST_F(CsvFileLoadTest, StagesOutsideTheTableFailAndKeepTheCache) {
  ASSERT_EQ(CsvFileLoad::GetCurrentRegionStageCount("SampleRegion"), 3);
  // The file now has one row while the cache has three. If a failed lookup dropped or reloaded the
  // table, the size at the end would not be 3.
  Rewrite("sampleregion", "header\n1,0,3,3,2\n");
  for (int stage : {0, -1, 4}) {
    EXPECT_THROW(CsvFileLoad::GetCategoryStageType("SampleRegion", stage), std::out_of_range) << stage;
    EXPECT_THROW(CsvFileLoad::GetCategoryStageColumnRowCount("sampleregion", stage), std::out_of_range) << stage;
    EXPECT_THROW(CsvFileLoad::GetCategoryStageExceptBlockCount("SampleRegion", stage), std::out_of_range) << stage;
  }
  ASSERT_NE(CsvFileLoad::GetStageDatas(), nullptr);
  EXPECT_EQ(CsvFileLoad::GetStageDatas()->size(), 3u);
}

TEST_F(CsvFileLoadTest, UnreadableTablesFailAndLeaveNothingCached) {
  EXPECT_EQ(CsvFileLoad::GetStageDatas(), nullptr);
  ASSERT_EQ(CsvFileLoad::GetCurrentRegionStageCount("SampleRegion"), 3);
  // A failed load also drops the table of the region before it, so old rows cannot answer for the
  // new name.
  EXPECT_THROW(CsvFileLoad::GetCurrentRegionStageCount("Atlantis"), StageTableError);
  EXPECT_EQ(CsvFileLoad::GetStageDatas(), nullptr);
  // A bad line must not leave the rows before it answering as a whole table.
  EXPECT_THROW(CsvFileLoad::LoadCsvRegionData("BrokenRegion"), StageTableError);
  EXPECT_EQ(CsvFileLoad::GetStageDatas(), nullptr);
  EXPECT_THROW(CsvFileLoad::GetCurrentRegionStageCount("BrokenRegion"), StageTableError);
}

TEST_F(CsvFileLoadTest, OnLoadCSVAppendsAndLeavesTheCacheAlone) {
  std::vector<StageData> rows;
  CsvFileLoad::OnLoadCSV("sampleregion", rows);
  CsvFileLoad::OnLoadCSV("sampleregion", rows);
  EXPECT_EQ(rows.size(), 6u);
  // Two loads of three rows give six, and index 3 is where the second begins, equal to the table's
  // first stage.
  EXPECT_EQ(rows[3], StageData(1, 0, 3, 4, 2));
  EXPECT_EQ(CsvFileLoad::GetStageDatas(), nullptr);
  EXPECT_THROW(CsvFileLoad::OnLoadCSV("atlantis", rows), StageTableError);
}
