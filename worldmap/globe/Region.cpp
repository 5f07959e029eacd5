/*
 * Turns the globe to this region and then runs the step the caller chose: zooming in, opening the
 * stage list or showing the travel question. The three public turning methods share Rotation and
 * differ in what they hand it to run afterwards.
 */
#include "worldmap/globe/Region.h"

#include "engine/Engine.h"
#include "engine/input/HitArea.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "sound/SoundManager.h"
#include "text/LangManager.h"
#include "worldmap/TravelPopUp.h"
#include "worldmap/globe/RegionControl.h"

using namespace engine;

void Region::CurrentState(TravelState value) {
  // The state's number is the picture's index, so sStateImages must follow the enum's order; with
  // too few pictures the old one stays, but the state still changes.
  auto index = static_cast<size_t>(value);
  auto* sprite = sStateImage ? sStateImage->GetComponent<SpriteRenderer>() : nullptr;
  if (sprite && index < sStateImages.size()) sprite->Sprite(sStateImages[index]);
  _currentState = value;
}

void Region::Start() { CurrentState(TRAVELING); }

void Region::Update() {
  auto* area = GetComponent<HitArea>();
  if (!area) return;
  bool front = GetTransform().Position().z < ZVISIBLEVALUE;
  if (area->Enabled() != front) area->Enabled(front);
}

void Region::Rotation(std::function<void()> next) {
  // With no globe to turn, the next step runs at once, so the question or the stage list still
  // opens.
  if (!sEarth) {
    if (next) next();
    return;
  }
  GameObject* earth = sEarth;
  (void)GetEngine()
      .Tweens()
      .Screen()
      .Value(
          earth, earth->GetTransform().LocalEulerAngles(), sRotateEarthValue,
          [earth](Vec3 angles) { earth->GetTransform().LocalEulerAngles(angles); }, 1.5f)
      .Delay(0.5f)
      .Ease(Ease::OutQuint)
      .OnComplete(std::move(next))
      .Start();
}

void Region::ScaleInEarth() {
  if (sEarth) (void)GetEngine().Tweens().Screen().Scale(sEarth, SCALEUP, 1.5f).Delay(0.5f).Ease(Ease::OutQuint).Start();
}

void Region::ScaleOutEarth() {
  if (sEarth)
    (void)GetEngine().Tweens().Screen().Scale(sEarth, SCALEDOWN, 1.5f).Delay(0.5f).Ease(Ease::OutQuint).Start();
}

void Region::RotateOrigin() {
  Rotation([this] { ScaleInEarth(); });
}

void Region::RotateOriginToStageView() {
  Rotation([this] { GotoStageView(); });
}

void Region::RotateOriginShowPopUp(std::function<void()> callfunc, RegionControl& rct) {
  rct.TravelOkPopUpText(LangManager::FillIn(LangManager::GetString(LangText::TravelQuestion), sRegionName));
  GameObject* popUpObject = rct.TravelOkPopUp();
  if (auto* popUp = popUpObject ? popUpObject->GetComponent<TravelPopUp>() : nullptr) {
    // The buttons serve one region after another; without this an earlier region's handlers would
    // still answer.
    popUp->ButtonEventRemoveAllListener();
    RegionControl* control = &rct;
    if (popUp->sYesButton)
      popUp->sYesButton->AddListener([this, control, popUpObject] {
        popUpObject->SetActive(false);
        // The state is read when Yes is pressed, not when the question was set up.
        if (_currentState == TRAVELOK || _currentState == TRAVELING) control->LockRegionExceptParameter(sRegionName);
        GotoStageView();
      });
    if (popUp->sNoButton) popUp->sNoButton->AddListener([popUpObject] { popUpObject->SetActive(false); });
  }
  // The question is filled in before the turn starts; callfunc follows about 2 s later, after a
  // 0.5 s delay and a 1.5 s turn.
  Rotation(std::move(callfunc));
}

void Region::GotoStageView() {
  if (SoundManager::Manager) SoundManager::Manager->ButtonClickSound();
  if (!sViewController) return;
  sViewController->ShowCategoryView(false);
  sViewController->ShowStageView(true);
  sViewController->MakeStageCellList(sRegionName, sTotalStageCount);
}
