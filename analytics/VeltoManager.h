// Lifetime play statistics, kept in the tamper-evident store: how often the
// game was started ("ts_tpc"), on how many distinct days ("ts_tpd"), and
// how many whole seconds it spent in the foreground ("ts_tpt"). A start
// counts itself and its day at once; the foreground time is added each
// time the application goes to the background and when it quits. Nothing
// shows or sends them.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

class VeltoManager : public engine::Component, public engine::SceneManager<VeltoManager> {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  // The name of the object made to carry Manager.
  static constexpr const char* kManagerName = "VeltoManager";
  // The local clock; tests put their own in.
  static std::function<TimePoint()> Clock;

  bool m_bInit = false;
  int32_t m_playCount = 0;
  int32_t m_playDayCount = 0;
  int32_t m_playtimetotal = 0;
  // Start of the foreground period being measured.
  TimePoint m_startgametime = Clock();

  // Finds or makes the live instance when there is none, then always runs its Startup.
  static void Init();
  // Once per instance: counts the start and, on a new calendar day, the day.
  void Startup();

  int32_t GetTotalPlayCount() const { return m_playCount; }
  // Adds the foreground time since the last measure, stores and answers the total.
  int32_t GetTotalPlayTimeSec();
  // Counts a new day when the date has changed since the stored one; answers the total.
  int32_t GetTotalPlayDayCount();

  // The local midnight of a moment's calendar day, as "daily" holds it: "2026-12-24 00:00:00".
  static std::string DayText(TimePoint moment);
  // A "daily" text back to its local midnight; none when it does not parse.
  static std::optional<TimePoint> ParseDay(const std::string& text);

  static void ResetForTests();

 protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  bool _inBackground = false;
};
