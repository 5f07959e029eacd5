#include "shell/ViewController.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "puzzle/Board.h"
#include "puzzle/GameView.h"
#include "shell/DifficultyChoicePopUp.h"
#include "shell/DifficultyModeSelectPopUp.h"
#include "shell/ExitPopUp.h"
#include "shell/OptionPopUp.h"
#include "shell/PausePopUp.h"
#include "shell/ReviewPopUp.h"
#include "shell/TutorialPopUp.h"

namespace {

// Whether a pop-up or screen is up, by its own active flag.
bool IsOpen(const engine::Component* component) {
  return component && component->GetGameObject().ActiveSelf();
}

void Close(engine::Component* component) { component->GetGameObject().SetActive(false); }

}  // namespace

void ViewController::ShowCategoryView(bool onoff) {
  if (sCategoryView) sCategoryView->SetActive(onoff);
}

void ViewController::ShowGameView(bool onoff) {
  if (sGameView) sGameView->GetGameObject().SetActive(onoff);
}

void ViewController::ShowOptionPopUp() {
  OptionPopUp::ClickSound();
  if (sOptionPopUp) sOptionPopUp->GetGameObject().SetActive(true);
}

void ViewController::ShowPausePopUp() {
  OptionPopUp::ClickSound();
  if (sBoard) sBoard->SetBoardEnable(false);
  if (sPausePopUp) sPausePopUp->GetGameObject().SetActive(true);
}

bool ViewController::isShowOptionPopUp() const { return sOptionPopUp && sOptionPopUp->IsActiveAndEnabled(); }

void ViewController::SetScoreText(int score) {
  if (sGameView) sGameView->SetScore(score);
}

void ViewController::Update() {
  if (GetEngine().GetInput().BackKeyUp()) BackKey();
}

void ViewController::BackKey() {
  if (!GetEngine().GetDevice().FollowsPhoneRules()) {
    GetEngine().GetDevice().Quit();
    return;
  }
  // The first rule that matches, and only that one: the top pop-up first.
  if (IsOpen(sTutorialPopUp)) {
    Close(sTutorialPopUp);
    // The tutorial held the board; it is given back unless the pause
    // pop-up under the tutorial still holds it.
    if (sBoard && !IsOpen(sPausePopUp)) sBoard->SetBoardEnable(true);
  } else if (IsOpen(sPausePopUp)) {
    Close(sPausePopUp);
    if (sBoard) sBoard->SetBoardEnable(true);
  } else if (IsOpen(sOptionPopUp)) {
    Close(sOptionPopUp);
  } else if (IsOpen(sExitPopUp)) {
    Close(sExitPopUp);
  } else if (IsOpen(sReviewPopUp)) {
    sReviewPopUp->OnClickLatterButton();
  } else if (IsOpen(sDifficultyModeSelectPopUp)) {
    sDifficultyModeSelectPopUp->OnClickCancelButton();
  } else if (IsOpen(sDifficultyChoicePopUp)) {
    Close(sDifficultyChoicePopUp);
  } else if (IsOpen(sGameView)) {
    // The pause pop-up holds the board itself as it opens.
    if (sPausePopUp) sPausePopUp->GetGameObject().SetActive(true);
  } else if (sCategoryView && sCategoryView->ActiveSelf() && sExitPopUp) {
    sExitPopUp->GetGameObject().SetActive(true);
  }
}
