/*
 * Checks the lines that the analytics managers write to the local log, first by calling them
 * directly and then by playing through the real map scene. The first fixture turns each logged
 * line back into text without its time, so whole events compare as strings. The second reads the
 * log file and keeps just the custom events. Level events go to two services, and app-events
 * receives nothing until GlobalAnalyticManager::Init has run, so tests that expect both must call
 * it first.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "analytics/EventLogMgr.h"
#include "analytics/GlobalAnalyticManager.h"
#include "engine/core/Log.h"
#include "engine/sdk/AnalyticsLog.h"
#include "engine/sdk/SdkServices.h"
#include "engine/ui/RectTransform.h"
#include "records/GameDefine.h"
#include "stagelist/StageCell.h"
#include "stagelist/StageView.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/MapFixture.h"

namespace {

class AnalyticsEventsTest : public testing_support::EngineFixture {
 public:
  // Every line written so far, without its time: {"service":…,"event":…,"params":{…}}.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (engine::Json line : AnalyticsLines()) {
      // The time differs from run to run and would defeat the comparison. The remaining keys must
      // keep the order they were written in, as the expected texts spell out service, event,
      // params.
      line.erase("time");
      lines.push_back(line.dump());
    }
    return lines;
  }
  // The parts are joined without JSON escaping, so arguments must hold no quotes or backslashes.
  // The value is always quoted: stage 11 is expected as "11".
  static std::string Custom(const std::string& event, const std::string& param, const std::string& value) {
    return R"({"service":"custom-events","event":")" + event + R"(","params":{")" + param + R"(":")" + value + "\"}}";
  }
  static std::string Level(const std::string& level) {
    return R"({"service":"app-events","event":"achieved_level","params":{"level":")" + level + "\"}}";
  }
};

TEST_F(AnalyticsEventsTest, EventsCarryTheirNamesAndParametersToBothServices) {
  GlobalAnalyticManager::Init();
  struct Case {
    const char* name;
    std::function<void()> report;
    std::vector<std::string> lines;
  };
  // Region stages are passed zero-based and padded to four digits with the sign in front: -5 gives
  // -0005, where printf's %04d would give -005, and 12345 is not cut. LevelComplete pads a number
  // in the custom event's name but not in its level, while the text overload takes "7" as it
  // stands.
  const std::vector<Case> cases = {
      {"first stage",
       [] { GlobalAnalyticManager::ClearRegion("Korea", 0); },
       {Custom("Korea_0000", "level", "0"), Level("Korea_0000")}},
      {"twelfth stage",
       [] { GlobalAnalyticManager::ClearRegion("Korea", 11); },
       {Custom("Korea_0011", "level", "11"), Level("Korea_0011")}},
      {"more than four digits",
       [] { GlobalAnalyticManager::ClearRegion("Korea", 12345); },
       {Custom("Korea_12345", "level", "12345"), Level("Korea_12345")}},
      {"negative stage",
       [] { GlobalAnalyticManager::ClearRegion("Korea", -5); },
       {Custom("Korea_-0005", "level", "-5"), Level("Korea_-0005")}},
      {"level number", [] { GlobalAnalyticManager::LevelComplete(7); }, {Custom("LV_0007", "level", "7"), Level("7")}},
      {"level text",
       [] { GlobalAnalyticManager::LevelComplete(std::string_view("7")); },
       {Custom("LV_7", "level", "7"), Level("7")}},
      {"region chosen",
       [] { GlobalAnalyticManager::SelectRegion("NorthAmerica"); },
       {Custom("selectregion", "name", "NorthAmerica")}},
      {"ad seen", [] { GlobalAnalyticManager::ADView("rewardedVideo"); }, {Custom("adview", "name", "rewardedVideo")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log keeps growing and already holds the line from Init, so each case compares only what
    // was added after this count.
    const size_t before = Lines().size();
    c.report();
    const std::vector<std::string> lines = Lines();
    // Must stop the case on a mismatch, because the next line builds a range starting at the old
    // count.
    ASSERT_EQ(lines.size(), before + c.lines.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + long(before), lines.end()), c.lines);
  }
}

TEST_F(AnalyticsEventsTest, LevelEventsSkipTheAppEventsSdkUntilItStartsAndResumesReportAnActivation) {
  engine::Log::SetEcho(false);
  GlobalAnalyticManager::ClearRegion("Korea", 1);
  GetEngine().SetPaused(true);
  GetEngine().SetPaused(false);
  engine::Log::SetEcho(true);
  // Neither the level's app-event nor the resume left a line, as Init had not run yet.
  EXPECT_EQ(Lines(), std::vector<std::string>{Custom("Korea_0001", "level", "1")});

  GlobalAnalyticManager::Init();
  // A second Init must add neither another initialize line nor a second activation per resume.
  GlobalAnalyticManager::Init();
  GetEngine().SetPaused(true);
  GetEngine().SetPaused(false);
  const std::vector<std::string> lines = Lines();
  // Skips the Korea_0001 line, which was checked above.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
            (std::vector<std::string>{R"({"service":"app-events","event":"initialize","params":{}})",
                                      R"({"service":"app-events","event":"activate_app","params":{}})"}));
}

TEST_F(AnalyticsEventsTest, UsageAnalyticsStartsWithCrashReportingTheVersionAndTheKey) {
  // The expected line records that a key was given and its length, 20 characters here, but not the
  // key itself.
  EventLogMgr::EVENTLOG_API_KEY = "K3HE2O1R0NBXROHEC204";
  EventLogMgr::Init();
  EventLogMgr::Init();
  EXPECT_EQ(Lines(),
            std::vector<std::string>{
                R"({"service":"usage-analytics","event":"start","params":{"crashReporting":true,)"
                R"("logging":true,"logLevel":"verbose","appVersion":"1.0.4","apiKeyGiven":true,"apiKeyLength":20}})"});
}

// The real scene: what the screens report as the player goes about them.
class AnalyticsOnScreensTest : public testing_support::MapFixture {
 public:
  // The custom events written so far, as "event param=value".
  std::vector<std::string> CustomEvents() {
    // Lines may still be buffered, and the file is read directly below.
    GetEngine().Sdk().Analytics().Flush();
    std::vector<std::string> events;
    std::ifstream in(DataDir() / engine::AnalyticsLog::kFileName);
    for (std::string text; std::getline(in, text);) {
      engine::Json line = engine::Json::parse(text);
      if (line["service"] != "custom-events") continue;
      // get<std::string>() throws on a number, so this relies on custom parameters being logged as
      // text.
      for (const auto& [name, value] : line["params"].items())
        events.push_back(line["event"].get<std::string>() + " " + name + "=" + value.get<std::string>());
    }
    return events;
  }
};

TEST_F(AnalyticsOnScreensTest, EachEntryIntoARegionsStageListIsOneRegionChoice) {
  // Keeps interstitials, and the next line the tutorial's pages, from covering the buttons tapped
  // below.
  GetEngine().Sdk().AdSettings().Apply("mobile.interstitial=never");
  GameDefine::TUTORIALOPEN(false);
  Frames(2);
  EnterRegion("NorthAmerica");
  EXPECT_EQ(CustomEvents(), std::vector<std::string>{"selectregion name=NorthAmerica"});

  // A stage and back to its list is no new choice; back to the map and in again is.
  auto& list = *GetScene().FindObjectOfType<StageView>(true);
  engine::Vec2 cell = list.Cell(0).GetComponent<engine::RectTransform>()->ScreenRect().Center();
  GetEngine().GetInput().InjectDown(0, cell);
  // Lets the press be seen in a frame of its own before the release arrives.
  Frames(1);
  GetEngine().GetInput().InjectUp(0, cell);
  Step(2);
  // Without proof that the stage really opened, the unchanged count would say nothing about coming
  // back from it.
  ASSERT_TRUE(Find("Canvas/GameView")->ActiveInHierarchy());
  Click("Canvas/GameView/PrevButton");
  Frames(2);
  Click("Canvas/StageView/PrevButton");
  Frames(2);
  EnterRegion("NorthAmerica");
  // One for each entry from the map; a third would mean that the return from the stage was counted
  // too.
  const std::vector<std::string> twice(2, "selectregion name=NorthAmerica");
  EXPECT_EQ(CustomEvents(), twice);
}

}  // namespace
