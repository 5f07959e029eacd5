/*
 * Holds the board while the pause pop-up is active and routes its buttons. Enabling it stops the
 * board's input; OK gives the input back before hiding the pop-up, while home hides it and then
 * swaps the game screen for the map. Both switches hand this pop-up's own buttons and pictures to
 * the option pop-up's shared code.
 */
#include "shell/PausePopUp.h"

#include "ads/GlobalAdManager.h"
#include "engine/core/GameObject.h"
#include "puzzle/Board.h"
#include "records/GameDefine.h"
#include "shell/ViewController.h"

void PausePopUp::Start() {
  OptionPopUp::ShowPlatformGroups(objAndroid, objIOS);
  SetSoundOnOff(GameDefine::SoundOn);
  SetMusicOnOff(GameDefine::MusicOn);
}

void PausePopUp::OnEnable() {
  if (sBoard) sBoard->SetBoardEnable(false);
}

void PausePopUp::SetSoundOnOff(bool onoff) { OptionPopUp::SoundSwitch(sSoundButton, sSoundButtonImages, onoff); }

void PausePopUp::SetMusicOnOff(bool onoff) { OptionPopUp::MusicSwitch(sMusicButton, sMusicButtonImages, onoff); }

void PausePopUp::OnClickSoundButton() {
  OptionPopUp::ClickSound();
  SetSoundOnOff(!GameDefine::SoundOn);
}

void PausePopUp::OnClickMusicButton() {
  OptionPopUp::ClickSound();
  SetMusicOnOff(!GameDefine::MusicOn);
}

void PausePopUp::OnClickOkButton() {
  OptionPopUp::ClickSound();
  if (sBoard) sBoard->SetBoardEnable(true);
  GetGameObject().SetActive(false);
}

void PausePopUp::OnClickHomeButton() {
  OptionPopUp::ClickSound();
  GetGameObject().SetActive(false);
  if (sViewController) {
    sViewController->ShowGameView(false);
    sViewController->ShowCategoryView(true);
  }
  // The null test comes first, so without an ad manager the player simply lands on the map.
  if (GlobalAdManager::Manager && GlobalAdManager::Manager->LoadInterstitial())
    GlobalAdManager::Manager->ShowInterstitial(false, nullptr);
}
