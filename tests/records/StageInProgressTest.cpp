/*
 * Exercises how a stage record survives being stored, loaded and forgotten, first intact and then
 * damaged in one way at a time. A sample record goes in through Store, or as edited text through
 * SmartPrefs, and Load must either return it whole or refuse it. The raw preference entries are
 * read and changed beside that path, to plant faults and to see what is left behind. Error lines
 * caught by a log listener show whether a refusal was reported, and reported once.
 */
#include "records/StageInProgress.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "records/SmartPrefs.h"
#include "tests/support/ProgressFixture.h"

namespace {

class StageInProgressTest : public testing_support::ProgressFixture {
 public:
  // The listener captures this, so it must be removed before the fixture object goes away;
  // TearDown does that ahead of the base class's own teardown.
  void SetUp() override {
    ProgressFixture::SetUp();
    engine::Log::SetEcho(false);
    engine::Log::SetListener([this](engine::Log::Level level, std::string_view line) {
      if (level == engine::Log::Level::Error) errors.emplace_back(line);
    });
  }
  void TearDown() override {
    engine::Log::SetListener({});
    engine::Log::SetEcho(true);
    ProgressFixture::TearDown();
  }
  // Reaches the stored entries directly, without SmartPrefs, so a value can change while the check
  // entry beside it stays as it was.
  engine::PlayerPrefs& Facility() { return GetEngine().Prefs(); }

  // A 2 x 3 board two exchanges in, one of them a miss, with a grid bought.
  static StageInProgress Sample() {
    StageInProgress r;
    r.region = "SampleRegion";
    r.stage = 2;
    r.columns = 2;
    r.rows = 3;
    // Six cells for 2 x 3, each of 0 to 5 once and not all in order. Load accepts this record, so
    // each edited copy fails through its edit alone.
    r.cells = {0, 4, 2, 5, 1, 3};
    r.swaps = 2;
    r.misses = 1;
    r.score = 10;
    r.playTime = 12.5f;
    r.history = {{0, 1, 1, 1}, {1, 0, 1, 2}};
    r.itemsSpent = {0, 1, 0, 0};
    r.gridShown = true;
    return r;
  }

  std::vector<std::string> errors;
};

}  // namespace

TEST_F(StageInProgressTest, AStoredRecordComesBackWhole) {
  StageInProgress::Store(Sample());
  auto back = StageInProgress::Load();
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->ToText(), Sample().ToText());
  EXPECT_EQ(back->cells, Sample().cells);
  EXPECT_EQ(back->history, Sample().history);
  // 12.5 has an exact binary form, so comparing floats for equality holds here.
  EXPECT_EQ(back->playTime, 12.5f);
  EXPECT_TRUE(errors.empty());
  StageInProgress::Forget();
  EXPECT_FALSE(StageInProgress::Load().has_value());
  EXPECT_FALSE(Facility().HasKey(std::string(StageInProgress::kKey) + "_enc_check"));
}

// Whatever is wrong with the record, it is dropped with a log line, the
// stage starts afresh, and every other stored entry stays as it was.
TEST_F(StageInProgressTest, ADamagedRecordIsDroppedAndNothingElseIsLost) {
  const std::string key = StageInProgress::kKey;
  // Nothing is stored yet: the returned closure does that when a case is planted. It holds its own
  // copy of edit, because the argument is gone by then.
  auto withText = [](std::function<void(std::string&)> edit) {
    return [edit] {
      std::string text = Sample().ToText();
      edit(text);
      // Written by the game itself, so its check holds: only the reading fails.
      SmartPrefs::SetString(StageInProgress::kKey, text);
    };
  };
  auto replace = [](std::string from, std::string to) {
    return [from, to](std::string& text) {
      size_t at = text.find(from);
      // Without this, a pattern missing from the text would leave the record undamaged. The
      // assertion leaves just this lambda, not the test.
      ASSERT_NE(at, std::string::npos) << from;
      text.replace(at, from.size(), to);
    };
  };
  const struct {
    const char* what;
    std::function<void()> plant;
  } cases[] = {
      {"the value edited outside the game",
       [&] {
         StageInProgress::Store(Sample());
         std::string text = Facility().GetString(key);
         // The pattern is 10 characters long, quotes and colon included.
         text.replace(text.find("\"misses\":1"), 10, "\"misses\":0");
         Facility().SetString(key, text);
       }},
      {"the check entry gone",
       [&] {
         StageInProgress::Store(Sample());
         Facility().DeleteKey(key + "_enc_check");
       }},
      {"the check key index out of range",
       [&] {
         StageInProgress::Store(Sample());
         Facility().SetInt(key + "_used_key", 7);
       }},
      {"a plain entry of another type", [&] { Facility().SetInt(key, 3); }},
      {"cut short", withText([](std::string& t) { t.resize(t.size() / 2); })},
      {"not JSON", withText([](std::string& t) { t = "stage 3, nearly done"; })},
      {"nested without end", withText([](std::string& t) { t = std::string(5000, '[') + std::string(5000, ']'); })},
      {"a block twice", withText(replace("[0,4,2,5,1,3]", "[0,4,4,5,1,3]"))},
      {"a block missing", withText(replace("[0,4,2,5,1,3]", "[0,4,2,5,1]"))},
      {"a block off the board", withText(replace("[0,4,2,5,1,3]", "[0,4,2,5,1,6]"))},
      {"every block home", withText(replace("[0,4,2,5,1,3]", "[0,1,2,3,4,5]"))},
      {"no grid", withText(replace("\"columns\":2", "\"columns\":0"))},
      {"a grid beyond any stage", withText(replace("\"rows\":3", "\"rows\":300"))},
      {"a negative count", withText(replace("\"swaps\":2", "\"swaps\":-2"))},
      {"a count as text", withText(replace("\"misses\":1", "\"misses\":\"1\""))},
      {"a history step off the board", withText(replace("[1,0,1,2]", "[1,0,1,3]"))},
      {"a history step of three", withText(replace("[1,0,1,2]", "[1,0,1]"))},
      {"no region", withText(replace("\"region\":\"SampleRegion\"", "\"region\":\"\""))},
      {"a negative play time", withText(replace("\"time\":12.5", "\"time\":-1"))},
      {"an item count missing", withText(replace("\"hint\":0,", ""))},
      {"helpers not said", withText(replace("\"grid\":true,", ""))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Two bystanders, one written through SmartPrefs and one directly, must outlive the drop.
    SmartPrefs::SetInt("ts_tpt", 321);
    Facility().SetString("lang", "ko");
    // Cleared before planting, so the single error expected below covers both planting and
    // loading.
    errors.clear();
    c.plant();
    EXPECT_FALSE(StageInProgress::Load().has_value());
    // Stops the test here, since the next line reads errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("board in progress"), std::string::npos) << errors[0];
    EXPECT_FALSE(Facility().HasKey(key));
    EXPECT_FALSE(Facility().HasKey(key + "_enc_check"));
    // Asked again, there is nothing left to drop or log.
    EXPECT_FALSE(StageInProgress::Load().has_value());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(SmartPrefs::GetInt("ts_tpt", 0), 321);
    EXPECT_EQ(Facility().GetString("lang"), "ko");
  }
}
