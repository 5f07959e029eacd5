/*
 * Runs one region marker: its state picture, progress count and glow, its idle animations and the
 * sequences that can follow a tap. Each sequence flies the map to the marker with Flight, then
 * chains its steps through the completion callbacks of tweens. The ones that open the stage list
 * end in GotoStageView, either through FinishToStageView or through the pop-up's yes button.
 * _currentState says how far the journey has come, while _regionState only tells whether the
 * picture is being animated, which keeps the idle loop from starting a shake over a hop or another
 * shake.
 */
#include "worldmap/MapRegion.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "records/RegionClearStageData.h"
#include "sound/SoundManager.h"
#include "text/LangManager.h"
#include "worldmap/EarthMapControl.h"
#include "worldmap/TravelPopUp.h"

using namespace engine;

namespace {
void ButtonClickSound() {
  if (SoundManager::Manager) SoundManager::Manager->ButtonClickSound();
}
}  // namespace

// Only x is really kept from the scene: StopRegionTravelingAnimation replaces y with kRestY before
// it puts the picture back.
void MapRegion::Awake() {
  if (auto* rect = sStateImage ? sStateImage->GetComponent<RectTransform>() : nullptr) {
    Vec2 p = rect->AnchoredPosition();
    _stateImageOriginPosition = {p.x, p.y, 0};
  }
}

// The label's text wins, then the country name, then the region name. This is for display only;
// save data and the stage list are looked up by sRegionName.
std::string MapRegion::ShownName() const {
  if (sRegionText && !sRegionText->Content().empty()) return sRegionText->Content();
  return sCountryName.empty() ? sRegionName : sCountryName;
}

// The state's value is the index into sStateImages, so that list must follow the order of the
// enum. A state beyond its end is still stored, but the picture stays as it was.
void MapRegion::CurrentState(TravelState value) {
  auto index = static_cast<size_t>(value);
  if (auto* image = sStateImage ? sStateImage->GetComponent<Image>() : nullptr; image && index < sStateImages.size())
    image->Sprite(sStateImages[index]);
  _currentState = value;
}

void MapRegion::OnDisable() {
  // The object's routines end with it; only the handle is left to forget.
  _idleRoutine = 0;
  // The hop repeats without end, so it has to be cancelled by its id here, and the picture goes
  // back to its resting height.
  if (_currentState == TRAVELING) StopRegionTravelingAnimation(true);
  // A press cut short by the map going away must not leave the marker large.
  if (_pressTweenId != -1) {
    GetEngine().Tweens().Cancel(_pressTweenId);
    _pressTweenId = -1;
    GetTransform().LocalScale({1, 1, 1});
  }
}

void MapRegion::RegionFirstTravelStartLoop() {
  _loopOnEnable = false;
  if (_currentState == FIRSTTRAVEL && _regionState != ANIMATING) {
    // Replacing the running loop keeps two of them from rolling for the same marker.
    if (_idleRoutine != 0) StopRoutine(_idleRoutine);
    _idleRoutine = StartRoutine(FirstTravelLoop());
    // The map screen asks while it becomes active, before its markers are:
    // the loop then starts with the marker.
    _loopOnEnable = _idleRoutine == 0;
  } else {
    _idleRoutine = 0;
  }
}

void MapRegion::ShowProgress(bool firstJourney) {
  if (sGlow) sGlow->SetActive(firstJourney && _currentState == FIRSTTRAVEL);
  if (!sProgressText) return;
  // Save data is read only for these three states. With 4 of 12 stages cleared the text becomes "4
  // / 12".
  bool travelled = _currentState == TRAVELOK || _currentState == TRAVELING || _currentState == TRAVELCOMPLETE;
  sProgressText->GetGameObject().SetActive(travelled);
  if (!travelled) return;
  const RegionSaveData& record = RegionClearStageData::GetRegionSaveData(sRegionName);
  sProgressText->Content(std::to_string(record.ClearedStageCount()) + " / " +
                         std::to_string(record.StagePlayDatas().size()));
}

void MapRegion::Update() {
  if (!Glowing()) return;
  // A slow breath: it swells and fades once every 1.2 s.
  constexpr double kPeriod = 1.2;
  // At the start of a period breath is 0, giving scale 0.8 and full opacity; 0.6 s later it is 1,
  // giving scale 1.25 and opacity 0.4. The phase comes from the engine's clock, not from a timer
  // per marker, so glowing markers breathe in step.
  auto breath = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * GetEngine().GetTime().Now() / kPeriod));
  float scale = 0.8f + 0.45f * breath;
  sGlow->GetTransform().LocalScale({scale, scale, 1});
  if (auto* image = sGlow->GetComponent<Image>()) image->Color({1, 1, 1, 1 - 0.6f * breath});
}

void MapRegion::OnEnable() {
  if (_loopOnEnable) RegionFirstTravelStartLoop();
}

// Rolls every 2 s and shakes the picture on a 1. The loop does not end when the state changes; it
// just stops rolling, and runs until its routine is stopped or the object is disabled.
Routine MapRegion::FirstTravelLoop() {
  for (;;) {
    if (_currentState == FIRSTTRAVEL && _regionState != ANIMATING && GetEngine().GetRandom().Range(0, 4) == 1) {
      _regionState = ANIMATING;
      RegionFirstTravelShakeAnimation();
    }
    co_await Wait(2.0f);
  }
}

// Three tweens in a chain: tilt to 30 degrees, swing between there and -30, then return to 0.
// _regionState stays ANIMATING until the last one completes, so the idle loop cannot start a
// second shake in between.
void MapRegion::RegionFirstTravelShakeAnimation() {
  if (!_stageImageRectTransform) return;
  _regionState = ANIMATING;
  GameObject* picture = &_stageImageRectTransform->GetGameObject();
  TweenFacility& tweens = GetEngine().Tweens().Screen();
  (void)tweens.RotateZ(picture, 30, 0.2f)
      .OnComplete([this, picture] {
        TweenFacility& t = GetEngine().Tweens().Screen();
        _shakeTweenId = t.RotateZ(picture, -30, 0.4f)
                            .PingPong(4)
                            .OnComplete([this, picture] {
                              (void)GetEngine()
                                  .Tweens()
                                  .Screen()
                                  .RotateZ(picture, 0, 0.2f)
                                  .OnComplete([this] { _regionState = STOP; })
                                  .Start();
                            })
                            .Start();
      })
      .Start();
}

// The marker jumps to the large scale at once and the tween brings it back to 1, so a repeated
// press starts over from large. An id of -1 means no press is running, which OnDisable relies on.
void MapRegion::Press() {
  if (_pressTweenId != -1) GetEngine().Tweens().Cancel(_pressTweenId);
  GetTransform().LocalScale({kPressScale, kPressScale, 1});
  _pressTweenId = GetEngine()
                      .Tweens()
                      .Screen()
                      .Scale(&GetGameObject(), {1, 1, 1}, kPressSeconds)
                      .Ease(Ease::OutBack)
                      .OnComplete([this] { _pressTweenId = -1; })
                      .Start();
}

void MapRegion::PlayRegionTravelingAnimation() {
  if (!_stageImageRectTransform) return;
  _regionState = ANIMATING;
  // A hop already running would be lost to its id otherwise, and never stop.
  if (_travelingTweenId != -1) GetEngine().Tweens().Cancel(_travelingTweenId);
  _travelingTweenId = GetEngine()
                          .Tweens()
                          .Screen()
                          .MoveAnchoredY(&_stageImageRectTransform->GetGameObject(), kHopY, 0.4f)
                          .PingPong(-1)
                          .Start();
}

// With isoriginpos the picture returns to rest even if no hop was running; without it, the picture
// stays where the hop left it, for a caller that moves it on from there. _regionState is reset
// only when a hop was cancelled, so a shake in progress keeps its mark.
void MapRegion::StopRegionTravelingAnimation(bool isoriginpos) {
  if (_travelingTweenId != -1) {
    GetEngine().Tweens().Cancel(_travelingTweenId);
    _travelingTweenId = -1;
    _regionState = STOP;
  }
  if (isoriginpos) {
    _stateImageOriginPosition.y = kRestY;
    if (auto* rect = sStateImage ? sStateImage->GetComponent<RectTransform>() : nullptr)
      rect->AnchoredPosition({_stateImageOriginPosition.x, kRestY});
  }
}

EarthMapControl* MapRegion::MapControl() const { return sMap ? sMap->GetComponent<EarthMapControl>() : nullptr; }

// The map's pivot must already be centred when this is called. Without a map the next step still
// runs at once, so a sequence reaches its end.
void MapRegion::Flight(std::function<void()> next) {
  auto* rect = GetComponent<RectTransform>();
  if (!sMap || !rect) {
    Log::Error("the region marker " + sRegionName + " has no map to fly");
    if (next) next();
    return;
  }
  // With the map's pivot centred, the marker sits at the screen's centre
  // when the map stands at minus its place times the scale.
  const float scale = EarthMapControl::MAPMAXSCALESIZE;
  // A marker at (200, -100) sends the map to (-600, 300): scaled by 3 the marker lies at (600,
  // -300) from the map's centre, and the two cancel out. The pan bounds are not applied here.
  Vec2 m = rect->AnchoredPosition();
  TweenFacility& tweens = GetEngine().Tweens().Screen();
  (void)tweens.MoveAnchored(sMap, m * -scale, 0.5f).Start();
  // Both tweens last 0.5 s, so hanging the next step on the zoom alone also waits for the move.
  auto zoom = tweens.Scale(sMap, {scale, scale, scale}, 0.5f);
  if (next) (void)zoom.OnComplete(std::move(next));
  (void)zoom.Start();
}

// Shrinks the picture to 0.4 and then brings it to the given scale. The next step is called
// unchecked when there is no picture, so it must not be empty.
void MapRegion::Squash(Vec3 scale, std::function<void()> next) {
  GameObject* picture = sStateImage;
  if (!picture) {
    next();
    return;
  }
  (void)GetEngine()
      .Tweens()
      .Screen()
      .Scale(picture, {0.4f, 0.4f, 0}, 0.3f)
      .Ease(Ease::InBack)
      .OnComplete([this, picture, scale, next = std::move(next)] {
        (void)GetEngine().Tweens().Screen().Scale(picture, scale, 0.2f).Ease(Ease::InBack).OnComplete(next).Start();
      })
      .Start();
}

// The callback runs first, and the stage list opens 0.2 s after it.
void MapRegion::FinishToStageView(std::function<void()> callFunc) {
  if (callFunc) callFunc();
  GetEngine().Tweens().Screen().DelayedCall(&GetGameObject(), 0.2f, [this] { GotoStageView(); });
}

// After the flight comes a faster form of the idle shake. This sequence does not open the stage
// list itself; what follows is up to callFunc.
void MapRegion::MoveRegionToMiddleOfTheMap(std::function<void()> callFunc) {
  Flight([this, callFunc = std::move(callFunc)] {
    GameObject* picture = _stageImageRectTransform ? &_stageImageRectTransform->GetGameObject() : nullptr;
    if (!picture) {
      if (callFunc) callFunc();
      return;
    }
    (void)GetEngine()
        .Tweens()
        .Screen()
        .RotateZ(picture, 30, 0.07f)
        .OnComplete([this, picture, callFunc] {
          _shakeTweenId = GetEngine()
                              .Tweens()
                              .Screen()
                              .RotateZ(picture, -30, 0.14f)
                              .PingPong(1)
                              .OnComplete([this, picture, callFunc] {
                                (void)GetEngine()
                                    .Tweens()
                                    .Screen()
                                    .RotateZ(picture, 0, 0.07f)
                                    .OnComplete([this, callFunc] {
                                      _regionState = STOP;
                                      if (callFunc) callFunc();
                                    })
                                    .Start();
                              })
                              .Start();
        })
        .Start();
  });
}

void MapRegion::MoveRegionToMiddleOfTheMapAndStageView(std::function<void()> callFunc) {
  // Read before anything moves, so that Squash can give the picture back the width and height
  // scale it had at the tap.
  Vec3 scale = sStateImage ? sStateImage->GetTransform().LocalScale() : Vec3::One();
  Flight([this, scale, callFunc = std::move(callFunc)] {
    // The hop ends without a reset, so the picture glides to kTapRestY from wherever it was
    // instead of jumping to rest first.
    if (_travelingTweenId != -1) StopRegionTravelingAnimation(false);
    if (!sStateImage) return FinishToStageView(callFunc);
    (void)GetEngine()
        .Tweens()
        .Screen()
        .MoveAnchoredY(sStateImage, kTapRestY, 0.2f)
        .OnComplete([this, scale, callFunc] {
          Squash({scale.x, scale.y, 0}, [this, callFunc] { FinishToStageView(callFunc); });
        })
        .Start();
  });
}

void MapRegion::MoveRegionToMiddleOfTheMapAndStageViewTravelOk(std::function<void()> callFunc) {
  Vec3 scale = sStateImage ? sStateImage->GetTransform().LocalScale() : Vec3::One();
  Flight([this, scale, callFunc = std::move(callFunc)] {
    StopRegionTravelingAnimation(true);
    // The journey changes only after the animation, but before callFunc and the stage list, so
    // both come after the new state is set. _currentState is read at that moment, not at the tap.
    auto finish = [this, callFunc] {
      if (EarthMapControl* map = MapControl()) map->SetRegionStateAsTraveling(sRegionName, _currentState);
      FinishToStageView(callFunc);
    };
    if (!sStateImage) return finish();
    (void)GetEngine()
        .Tweens()
        .Screen()
        .MoveAnchoredY(sStateImage, kTapRestY, 0.2f)
        .OnComplete([this, scale, finish] {
          Squash({scale.x, scale.y, 0}, finish);
        })
        .Start();
  });
}

void MapRegion::MoveRegionToMiddleOfTheMapAndClickAnimStageView(std::function<void()> callFunc) {
  Vec3 scale = sStateImage ? sStateImage->GetTransform().LocalScale() : Vec3::One();
  Flight([this, scale, callFunc = std::move(callFunc)] {
    // The picture is squashed where it stands, with no move to kTapRestY first.
    Squash({scale.x, scale.y, 0}, [this, callFunc] { FinishToStageView(callFunc); });
  });
}

void MapRegion::MoveRegionToMiddleOfTheMapAndPopUp(std::function<void()> callfunc, EarthMapControl& rct) {
  rct.TravelOkPopUpText(LangManager::FillIn(LangManager::GetString(LangText::TravelQuestion), ShownName()));
  auto* popUp = rct.TravelOkPopUp() ? rct.TravelOkPopUp()->GetComponent<TravelPopUp>() : nullptr;
  if (popUp) {
    // The pop-up answers for the region that opened it last, and only for it.
    popUp->ButtonEventRemoveAllListener();
    EarthMapControl* map = &rct;
    GameObject* popUpObject = rct.TravelOkPopUp();
    if (popUp->sYesButton)
      popUp->sYesButton->AddListener([this, map, popUpObject] {
        popUpObject->SetActive(false);
        ButtonClickSound();
        // Only a first journey is recorded here; in other states yes just opens the stage list.
        if (_currentState == FIRSTTRAVEL) map->SetRegionStateAsTraveling(sRegionName, FIRSTTRAVEL);
        GotoStageView();
      });
    if (popUp->sNoButton)
      popUp->sNoButton->AddListener([popUpObject] {
        ButtonClickSound();
        popUpObject->SetActive(false);
      });
  }
  Flight({});
  // The delay counts from the start of the flight, which takes 0.5 s, so callfunc comes about 1.5
  // s after the map arrives. It does not wait for an answer to the question.
  GetEngine().Tweens().Screen().DelayedCall(&GetGameObject(), 2.0f, std::move(callfunc));
}

void MapRegion::MoveRegionToMiddleOfTheMap() { Flight({}); }

void MapRegion::GotoStageView() {
  ButtonClickSound();
  if (sViewController) {
    sViewController->ShowCategoryView(false);
    sViewController->ShowStageView(true);
    sViewController->MakeStageCellList(sRegionName, sTotalStageCount);
  }
  // Runs even without a view controller, so a hop never outlasts the choice. Repeating it does no
  // more than set the resting position again.
  StopRegionTravelingAnimation(true);
}
