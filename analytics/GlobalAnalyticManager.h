// The facade through which the game reports its play events: each goes to
// the custom-event service, and the level events also to the app-events SDK
// (while it is initialised). The instance starts that SDK and reports an
// app activation on every return to the foreground.
//
//   selectregion {name: region}          entering a region's stage list
//   <region>_<stage:D4> {level: stage}   a stage cleared (0-based stage)
//   LV_<level:D4> / LV_<text> {level}    a level completed
//   adview {name: ad}                    an ad seen
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

class GlobalAnalyticManager : public engine::Component, public engine::SceneManager<GlobalAnalyticManager> {
 public:
  // The name of the object made to carry Manager.
  static constexpr const char* kManagerName = "GlobalAnalyticManager";
  bool m_bInit = false;

  // Nothing when Manager is set; else finds the live instance or makes an
  // object "GlobalAnalyticManager" carrying one, and starts it.
  static void Init();
  // Once: initialises the app-events SDK unless it is already.
  void Startup();

  static void SelectRegion(std::string_view regionname);
  static void ClearRegion(std::string_view regionname, int32_t stagenum);
  static void LevelComplete(int32_t stagelevel);
  static void LevelComplete(std::string_view stagename);
  static void ADView(std::string_view adname);

  // A number with at least four digits, zeros in front, the sign before them: -0005, 0011, 12345.
  static std::string D4(int32_t number);

 protected:
  void OnApplicationPause(bool paused) override;

 private:
  // The app-events SDK's level-achieved event, skipped while it is not initialised.
  static void AchievedLevel(const std::string& level);
};
