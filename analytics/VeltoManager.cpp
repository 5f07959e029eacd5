/*
 * Keeps three lifetime counters in SmartPrefs and writes each one back when it changes. Startup
 * loads them and counts the start, and the day where the date has moved on; pause and quit then
 * add the foreground time measured from m_startgametime. Dates are compared as local calendar days
 * through the text stored under "daily". Additions saturate, so a full counter stays at its
 * maximum instead of wrapping.
 */
#include "analytics/VeltoManager.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "engine/Engine.h"
#include "engine/core/Saturating.h"
#include "engine/core/Statics.h"
#include "records/SmartPrefs.h"

[[maybe_unused]] static const bool kJoinedStatics = (engine::Statics::Join(&VeltoManager::ResetForTests), true);

std::function<VeltoManager::TimePoint()> VeltoManager::Clock = [] { return std::chrono::system_clock::now(); };

namespace {

constexpr const char* kPlayCount = "ts_tpc";
constexpr const char* kPlayDays = "ts_tpd";
constexpr const char* kPlayTime = "ts_tpt";
constexpr const char* kDaily = "daily";

std::tm LocalTime(VeltoManager::TimePoint moment) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

// The calendar day as one comparable number: 20261224.
int DayNumber(const std::tm& day) { return (day.tm_year + 1900) * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday; }

// Compares dates, not elapsed hours: 23:59 to 00:01 is a later day, 00:01 to 23:59 on one date is
// not, and a clock set back never is.
bool IsLaterDay(VeltoManager::TimePoint moment, VeltoManager::TimePoint day) {
  return DayNumber(LocalTime(moment)) > DayNumber(LocalTime(day));
}

}  // namespace

void VeltoManager::Init() { FindOrMake(engine::Engine::Current().GetScene())->Startup(); }

// An instance that comes with a scene is started this way; m_bInit keeps the start from being
// counted twice when Init also calls Startup.
void VeltoManager::Awake() { Init(); }

std::string VeltoManager::DayText(TimePoint moment) {
  const std::tm day = LocalTime(moment);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d 00:00:00", day.tm_year + 1900, day.tm_mon + 1, day.tm_mday);
  return text;
}

std::optional<VeltoManager::TimePoint> VeltoManager::ParseDay(const std::string& text) {
  int year = 0, month = 0, mday = 0, hour = 0, minute = 0, second = 0, end = 0;
  // %n stores how many characters were read, and comparing that with the length rejects text with
  // anything after the seconds. It is reached only when all six numbers have matched.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &year, &month, &mday, &hour, &minute, &second, &end) !=
          6 ||
      end != static_cast<int>(text.size()) || month < 1 || month > 12 || mday < 1 || mday > 31 || hour > 23 ||
      minute > 59 || second > 60)
    return std::nullopt;
  std::tm local{};
  // std::tm counts years from 1900 and months from 0, so 2026-12 becomes 126 and 11.
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = mday;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // Lets mktime work out whether summer time applies on that date; a fixed value could shift the
  // result by an hour and so into the neighbouring day.
  local.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&local);
  if (seconds == -1) return std::nullopt;
  return std::chrono::system_clock::from_time_t(seconds);
}

void VeltoManager::Startup() {
  if (m_bInit) return;
  m_bInit = true;
  // The default of 1 stands for the first day, which is not written at that point. A start on the
  // next day reads 1 again, adds one and stores 2.
  m_playDayCount = SmartPrefs::GetInt(kPlayDays, 1);
  // On the first start there is no readable date, so no day is added to that default.
  if (std::optional<TimePoint> last = ParseDay(SmartPrefs::GetString(kDaily, ""));
      last && IsLaterDay(m_startgametime, *last)) {
    m_playDayCount = engine::SaturatingAdd(m_playDayCount, 1);
    SmartPrefs::SetInt(kPlayDays, m_playDayCount);
  }
  // Written after the comparison above, which needs the previous start's date.
  SmartPrefs::SetString(kDaily, DayText(m_startgametime));
  m_playCount = engine::SaturatingAdd(SmartPrefs::GetInt(kPlayCount, 0), 1);
  SmartPrefs::SetInt(kPlayCount, m_playCount);
  m_playtimetotal = SmartPrefs::GetInt(kPlayTime, 0);
}

int32_t VeltoManager::GetTotalPlayTimeSec() {
  const TimePoint now = Clock();
  // The cast drops the fraction, so a period of 59.9 s adds 59.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - m_startgametime).count();
  // A clock set backwards gives a negative period: it adds nothing rather
  // than taking time off the lifetime total.
  if (seconds > 0)
    m_playtimetotal =
        engine::SaturatingAdd(m_playtimetotal, static_cast<int32_t>(std::min<int64_t>(seconds, INT32_MAX)));
  // The next measure begins here, so calling this repeatedly does not count the same seconds
  // twice.
  m_startgametime = now;
  SmartPrefs::SetInt(kPlayTime, m_playtimetotal);
  return m_playtimetotal;
}

int32_t VeltoManager::GetTotalPlayDayCount() {
  std::optional<TimePoint> last = ParseDay(SmartPrefs::GetString(kDaily, ""));
  if (!last) return m_playDayCount;
  const TimePoint now = Clock();
  // Catches a session that runs past midnight, which Startup can't see. Storing the new date keeps
  // the next call or start from counting that day again.
  if (IsLaterDay(now, *last)) {
    m_playDayCount = engine::SaturatingAdd(m_playDayCount, 1);
    SmartPrefs::SetInt(kPlayDays, m_playDayCount);
    SmartPrefs::SetString(kDaily, DayText(now));
  }
  return m_playDayCount;
}

void VeltoManager::OnApplicationPause(bool paused) {
  _inBackground = paused;
  if (paused)
    GetTotalPlayTimeSec();
  else
    m_startgametime = Clock();
}

void VeltoManager::OnApplicationQuit() {
  // On the desktop a player closes the game rather than sending it to the
  // background: the last foreground period counts too. Time since a pause
  // is time in the background.
  if (!_inBackground) GetTotalPlayTimeSec();
}

void VeltoManager::ResetForTests() {
  Clock = [] { return std::chrono::system_clock::now(); };
  Manager.Reset();
}
