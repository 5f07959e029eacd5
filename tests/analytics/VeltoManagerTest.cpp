#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>

#include "analytics/VeltoManager.h"
#include "records/SmartPrefs.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace std::chrono_literals;
using TimePoint = VeltoManager::TimePoint;

// 24 Dec 2026 at the given local hour.
TimePoint Dec24(int hour) {
  std::tm local{};
  local.tm_year = 126;
  local.tm_mon = 11;
  local.tm_mday = 24;
  local.tm_hour = hour;
  local.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

class VeltoManagerTest : public testing_support::EngineFixture {
 public:
  void SetUp() override {
    EngineFixture::SetUp();
    VeltoManager::Clock = [this] { return now; };
  }
  void TearDown() override { EngineFixture::TearDown(); }
  // A start of the game at `now`: the instance of the run before is gone.
  VeltoManager& Launch() {
    if (VeltoManager::Manager) {
      GetScene().Destroy(&VeltoManager::Manager->GetGameObject());
      Frames(1);
    }
    VeltoManager::Init();
    return *VeltoManager::Manager;
  }
  static int Stored(const char* key, int absent = -1) { return SmartPrefs::GetInt(key, absent); }

  TimePoint now = Dec24(10);
};

TEST_F(VeltoManagerTest, StartsAndPlayDaysAreCountedOncePerStartAndPerNewDay) {
  Launch();
  EXPECT_EQ(Stored("ts_tpc"), 1);
  EXPECT_FALSE(SmartPrefs::HasKey("ts_tpd")) << "a first start leaves the days at their default 1";
  EXPECT_EQ(SmartPrefs::GetString("daily", ""), "2026-12-24 00:00:00");

  struct Case {
    const char* name;
    std::chrono::hours later;
    int starts, days;
  };
  for (const Case& c : {Case{"again the same evening", 12h, 2, 1}, Case{"the next morning", 10h, 3, 2},
                        Case{"a week later", 24h * 7, 4, 3}}) {
    SCOPED_TRACE(c.name);
    now += c.later;
    VeltoManager& velto = Launch();
    EXPECT_EQ(velto.GetTotalPlayCount(), c.starts);
    EXPECT_EQ(Stored("ts_tpc"), c.starts);
    EXPECT_EQ(Stored("ts_tpd", 1), c.days);
    EXPECT_EQ(velto.GetTotalPlayDayCount(), c.days);
  }
  // Init on a live instance runs its start-up again, which counts nothing twice.
  VeltoManager::Init();
  EXPECT_EQ(Stored("ts_tpc"), 4);
}

TEST_F(VeltoManagerTest, ADayChangeWhileRunningIsCountedWhenAsked) {
  VeltoManager& velto = Launch();
  now += 20h;
  EXPECT_EQ(velto.GetTotalPlayDayCount(), 2);
  EXPECT_EQ(velto.GetTotalPlayDayCount(), 2);
  EXPECT_EQ(SmartPrefs::GetString("daily", ""), "2026-12-25 00:00:00");
}

TEST_F(VeltoManagerTest, AnUnreadableDayCountsNoDayAndIsReplaced) {
  SmartPrefs::SetString("daily", "yesterday-ish");
  SmartPrefs::SetInt("ts_tpd", 5);
  Launch();
  EXPECT_EQ(Stored("ts_tpd"), 5);
  EXPECT_EQ(SmartPrefs::GetString("daily", ""), "2026-12-24 00:00:00");
}

TEST_F(VeltoManagerTest, ForegroundTimeIsAddedInWholeSecondsAtEachPause) {
  Launch();
  now += 95700ms;
  GetEngine().SetPaused(true);
  EXPECT_EQ(Stored("ts_tpt"), 95);
  now += 1h;  // in the background
  GetEngine().SetPaused(false);
  now += 10s;
  GetEngine().SetPaused(true);
  EXPECT_EQ(Stored("ts_tpt"), 105);
  // The next run goes on from the stored total.
  now += 1min;
  VeltoManager& next = Launch();
  now += 2s;
  EXPECT_EQ(next.GetTotalPlayTimeSec(), 107);
}

// On the desktop players close the game rather than send it to the
// background: the quit adds the last foreground period, and only that.
TEST_F(VeltoManagerTest, AQuitAddsTheForegroundTimeSinceTheLastPause) {
  Launch();
  now += 42s;
  GetEngine().NotifyQuit();
  EXPECT_EQ(Stored("ts_tpt"), 42);

  Launch();
  now += 5s;
  GetEngine().SetPaused(true);
  now += 1h;  // quit from the background
  GetEngine().NotifyQuit();
  EXPECT_EQ(Stored("ts_tpt"), 47);
}

TEST_F(VeltoManagerTest, AClockSetBackwardsAddsNothing) {
  VeltoManager& velto = Launch();
  now += 30s;
  EXPECT_EQ(velto.GetTotalPlayTimeSec(), 30);
  now -= 2h;
  EXPECT_EQ(velto.GetTotalPlayTimeSec(), 30);
  now += 5s;
  EXPECT_EQ(velto.GetTotalPlayTimeSec(), 35) << "measured from the moment the clock went back";
}

}  // namespace
