// Starts the usage analytics SDK with crash reporting; the game sends it no
// events of its own.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

class EventLogMgr : public engine::Component, public engine::SceneManager<EventLogMgr> {
 public:
  // The game's key at the service (a build setting); never logged.
  static std::string EVENTLOG_API_KEY;
  // The name of the object made to carry Manager.
  static constexpr const char* kManagerName = "EventLogMgr";

  // Nothing when Manager is set; else finds the live instance or makes an
  // object "EventLogMgr" carrying one, and starts it.
  static void Init();
  // Starts the SDK: crash reporting on, its own logging verbose, the game's version and key.
  void Startup();

  static void ResetForTests();
};
