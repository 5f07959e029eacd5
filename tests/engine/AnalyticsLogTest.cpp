/*
 * Checks the file in which the analytics services record their events, one JSON object per line.
 * Services hand events to the log, a writer puts them in the file, and the fixture flushes before
 * it reads the file back and parses each line. The tests cover the exact content and time stamp of
 * the lines, events that must not be written, unusable text or folders, and the order of a large
 * burst.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sdk/AnalyticsLog.h"
#include "engine/sdk/AppEvents.h"
#include "engine/sdk/CustomEvents.h"
#include "engine/sdk/SdkServices.h"
#include "engine/sdk/UsageAnalytics.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class AnalyticsLogTest : public testing_support::EngineFixture {
 public:
  std::string FileText() {
    // Events may still be waiting for the writer, so reading without this flush could miss the
    // latest ones.
    GetEngine().Sdk().Analytics().Flush();
    std::ifstream in(DataDir() / AnalyticsLog::kFileName, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<Json> Lines() {
    std::vector<Json> lines;
    std::istringstream in(FileText());
    // Parsing throws on a broken or half-written line, which fails the test that asked for the
    // lines.
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
  }
};

}  // namespace

TEST_F(AnalyticsLogTest, EveryServiceWritesOneJsonLinePerEventThatReadsBack) {
  const std::time_t before = std::time(nullptr);
  SdkServices& sdk = GetEngine().Sdk();
  // Keeps the console quiet for the app event sent too early, which is meant to be dropped.
  Log::SetEcho(false);
  sdk.AppEvents().LogAppEvent(AppEvents::kAchievedLevel, {{AppEvents::kLevelParameter, "early"}});
  Log::SetEcho(true);
  EXPECT_FALSE(sdk.AppEvents().IsInitialized());
  // Custom events need no Initialize, so this one becomes the first line although the app events
  // are not started yet.
  sdk.CustomEvents().CustomEvent("selectregion", "name", "Korea");
  sdk.AppEvents().Initialize();
  sdk.AppEvents().ActivateApp();
  sdk.AppEvents().LogAppEvent(AppEvents::kAchievedLevel, {{AppEvents::kLevelParameter, "Korea_0011"}});
  sdk.CustomEvents().CustomEvent("Korea_0011", "level", "11");
  const std::string key = "K3YQ7N2X9ABCDEFGH123";
  // Of the key, the log may hold just whether it was given and its length, 20 here; the last check
  // searches the raw file for the key itself.
  sdk.UsageAnalytics().Start({true, true, UsageAnalytics::LogLevel::Verbose, "1.0.4", key});

  const std::vector<Json> lines = Lines();
  ASSERT_EQ(lines.size(), 6u) << "the event before Initialize is dropped";
  const std::vector<std::string> expected = {
      R"({"service":"custom-events","event":"selectregion","params":{"name":"Korea"}})",
      R"({"service":"app-events","event":"initialize","params":{}})",
      R"({"service":"app-events","event":"activate_app","params":{}})",
      R"({"service":"app-events","event":"achieved_level","params":{"level":"Korea_0011"}})",
      R"({"service":"custom-events","event":"Korea_0011","params":{"level":"11"}})",
      R"({"service":"usage-analytics","event":"start","params":{"crashReporting":true,"logging":true,)"
      R"("logLevel":"verbose","appVersion":"1.0.4","apiKeyGiven":true,"apiKeyLength":20}})",
  };
  // Taken after the file was read, so together with `before` it encloses the moment each line was
  // written.
  const std::time_t after = std::time(nullptr);
  // YYYY-MM-DDThh:mm:ss.mmmZ, by the position of every digit and mark.
  auto isIso = [](const std::string& t) {
    const std::string shape = "dddd-dd-ddTdd:dd:dd.dddZ";
    if (t.size() != shape.size()) return false;
    // The cast matters because std::isdigit is undefined for negative values, which a plain char
    // can hold.
    for (size_t k = 0; k < t.size(); ++k)
      if (shape[k] == 'd' ? !std::isdigit(static_cast<unsigned char>(t[k])) : t[k] != shape[k]) return false;
    return true;
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    Json line = lines[i];
    ASSERT_TRUE(line.contains("time")) << i;
    const std::string time = line["time"];
    EXPECT_TRUE(isIso(time)) << time;
    std::tm utc{};
    // Parsing stops after the seconds. Dropping the milliseconds suits the comparison, as `before`
    // and `after` are whole seconds too.
    std::istringstream(time) >> std::get_time(&utc, "%Y-%m-%dT%H:%M:%S");
    // timegm reads the fields as UTC; mktime would apply the local time zone and shift the result.
    const std::time_t written = timegm(&utc);
    EXPECT_TRUE(written >= before && written <= after) << time << " is the UTC time of writing";
    // Holds only if the JSON type keeps insertion order; sorted keys would put "event" first. The
    // text comparison below depends on the same order.
    EXPECT_EQ(line.begin().key(), "time") << "time comes first";
    // The time differs from run to run, so it is removed before the rest is compared as fixed
    // text.
    line.erase("time");
    EXPECT_EQ(line.dump(), expected[i]);
  }
  EXPECT_EQ(FileText().find(key), std::string::npos) << "the key itself is never written";
}

TEST_F(AnalyticsLogTest, BadTextsAndMissingFoldersLoseNoLineAndNeverThrow) {
  // The byte ff never occurs in UTF-8, and c3 opens a two-byte character that is cut off here. The
  // line must still be written as JSON that parses.
  GetEngine().Sdk().CustomEvents().CustomEvent("bad\xff", "name", "caf\xc3");
  ASSERT_EQ(Lines().size(), 1u) << "text that is not UTF-8 still makes a line";

  // A log without a folder accepts events and has no file.
  AnalyticsLog none({});
  none.Append("custom-events", "nowhere", Json::object());
  EXPECT_TRUE(none.File().empty());

  std::vector<std::string> logged;
  Log::SetEcho(false);
  Log::SetListener([&](Log::Level, std::string_view line) { logged.emplace_back(line); });
  // The temporary stream closes at the end of this statement, so the file is there before the log
  // is made.
  std::ofstream(DataDir() / "plainfile") << "x";
  AnalyticsLog blocked(DataDir() / "plainfile");  // a file where the folder should be
  for (int i = 0; i < 3; ++i) {
    blocked.Append("custom-events", "lost", Json::object());
    // Flushing inside the loop forces a write attempt for each event; one flush at the end could
    // fold the three failures into one and prove nothing.
    blocked.Flush();
  }
  Log::SetListener({});
  Log::SetEcho(true);
  EXPECT_EQ(logged.size(), 1u) << "reported once, not at every event";
}

TEST_F(AnalyticsLogTest, LinesHandedToTheWriterReachTheFileInOrderByTheTimeTheLogCloses) {
  const std::filesystem::path folder = DataDir() / "burst";
  std::filesystem::create_directories(folder);
  constexpr int kLines = 2000;
  {
    // No Flush is called: leaving this block destroys the log, and that alone must bring the
    // waiting lines to the file.
    AnalyticsLog log(folder);
    for (int i = 0; i < kLines; ++i) log.Append("custom-events", "n" + std::to_string(i), Json::object());
  }
  std::ifstream in(folder / AnalyticsLog::kFileName);
  int next = 0;
  // The names count up from n0, so a lost, doubled or swapped line shows at the first mismatch.
  // The count after the loop catches lines missing at the end.
  for (std::string text; std::getline(in, text); ++next)
    ASSERT_EQ(Json::parse(text)["event"], "n" + std::to_string(next)) << "line " << next;
  EXPECT_EQ(next, kLines);
}
