// A region marker on the world map: names the region's progress record,
// stage table and stage list, shows the region's travel state with one of
// five pictures, and draws the eye with a wiggle now and then (a region
// never travelled) or a steady hop (the current journey). A tap on it runs
// one of the selection sequences below: the map flies to the marker, the
// marker answers, and the travel question or the stage list follows.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/resources/Sprite.h"
#include "navigation/ScreenNavigation.h"
#include "records/TravelState.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class EarthMapControl;

class MapRegion : public engine::Component {
 public:
  // The region records' travel state, under the marker's name too.
  using TravelState = ::TravelState;
  static constexpr TravelState NOTTRAVEL = ::NOTTRAVEL;
  static constexpr TravelState FIRSTTRAVEL = ::FIRSTTRAVEL;
  static constexpr TravelState TRAVELOK = ::TRAVELOK;
  static constexpr TravelState TRAVELING = ::TRAVELING;
  static constexpr TravelState TRAVELCOMPLETE = ::TRAVELCOMPLETE;
  // Whether a wiggle or the hop runs, so two never start on top of each other.
  enum MapRegionState { STOP = 0, ANIMATING = 1 };

  // The marker picture's height in the marker at rest, at the top of the
  // hop, and where the tap sequences bring it back to.
  static constexpr float kRestY = -20.5f;
  static constexpr float kHopY = -0.3f;
  static constexpr float kTapRestY = -20.5499f;
  // A finger's touch on the marker: the whole marker grows at once by this
  // much and springs back over kPressSeconds.
  static constexpr float kPressScale = 1.2f;
  static constexpr float kPressSeconds = 0.25f;

  // Set in the scene.
  std::string sCountryName;
  std::string sRegionName;
  ScreenNavigation* sViewController = nullptr;
  int sTotalStageCount = 0;
  // The map picture, which carries the map controller.
  engine::GameObject* sMap = nullptr;
  std::vector<std::shared_ptr<engine::Sprite>> sStateImages;
  engine::GameObject* sStateImage = nullptr;
  engine::GameObject* sStateImageShadow = nullptr;
  engine::Text* sRegionText = nullptr;
  // The stages cleared, beside the name once the region has been travelled.
  engine::Text* sProgressText = nullptr;
  // The glow behind the marker that says "tap me" before the first journey.
  engine::GameObject* sGlow = nullptr;
  // The rectangle the wiggles and the hop move: the marker picture's.
  engine::RectTransform* _stageImageRectTransform = nullptr;

  const std::string& RegionName() const { return sRegionName; }
  const std::string& CountryName() const { return sCountryName; }
  int TotalStageCount() const { return sTotalStageCount; }
  int ClearStageNum() const { return _clearStageNum; }
  void ClearStageNum(int value) { _clearStageNum = value; }
  MapRegionState RegionState() const { return _regionState; }
  void RegionState(MapRegionState value) { _regionState = value; }
  TravelState CurrentState() const { return _currentState; }
  // Shows the state's picture and keeps the state; starts and stops nothing.
  void CurrentState(TravelState value);
  int TravelingTweenId() const { return _travelingTweenId; }
  bool IdleLoopRunning() const { return _idleRoutine != 0; }

  void RegionFirstTravelStartLoop();
  void PlayRegionTravelingAnimation();
  void StopRegionTravelingAnimation(bool isoriginpos);
  void RegionFirstTravelShakeAnimation();
  // Answers a finger landing on the marker in the same frame, before the
  // lift tells a tap from a drag. It moves the marker as a whole, which
  // nothing else scales, so it never disturbs the wiggles, the journey's hop
  // or a tap's sequence, which move the picture inside it.
  void Press();

  // The selection sequences, by the state tapped; each ends with callFunc.
  void MoveRegionToMiddleOfTheMap(std::function<void()> callFunc);
  void MoveRegionToMiddleOfTheMapAndPopUp(std::function<void()> callfunc, EarthMapControl& rct);
  void MoveRegionToMiddleOfTheMapAndStageViewTravelOk(std::function<void()> callFunc);
  void MoveRegionToMiddleOfTheMapAndStageView(std::function<void()> callFunc);
  void MoveRegionToMiddleOfTheMapAndClickAnimStageView(std::function<void()> callFunc);
  // The flight alone: the map ends at its largest scale centred on the marker.
  void MoveRegionToMiddleOfTheMap();
  // Leaves the map for this region's stage list.
  void GotoStageView();
  // What the marker tells beside its picture, from the stored records: the
  // glow while `firstJourney` and the region may start it, the stages
  // cleared once it has been travelled.
  void ShowProgress(bool firstJourney);
  bool Glowing() const { return sGlow && sGlow->ActiveSelf(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Pulses the glow.
  void Update() override;

 private:
  engine::Routine FirstTravelLoop();
  // Flies the map to the marker; then, when given, runs `next`.
  void Flight(std::function<void()> next);
  // Squashes the marker picture and lets it spring back to `scale`.
  void Squash(engine::Vec3 scale, std::function<void()> next);
  // callFunc now, the stage list 0.2 s later.
  void FinishToStageView(std::function<void()> callFunc);
  EarthMapControl* MapControl() const;
  // The name the player reads on the marker, in the player's language.
  std::string ShownName() const;

  engine::Vec3 _stateImageOriginPosition;
  int _shakeTweenId = -1;
  int _travelingTweenId = -1;
  int _pressTweenId = -1;
  TravelState _currentState = NOTTRAVEL;
  int _clearStageNum = 0;
  MapRegionState _regionState = STOP;
  engine::RoutineHandle _idleRoutine = 0;
  bool _loopOnEnable = false;
};
