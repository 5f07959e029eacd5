// The pause pop-up over the game screen: the board takes no input while it
// is open; sound and music switch as in the option pop-up; OK plays on,
// home leaves the stage for the map, with an interstitial when one is ready.
#pragma once

#include "engine/core/Component.h"
#include "shell/OptionPopUp.h"

class Board;
class ViewController;

class PausePopUp : public engine::Component {
 public:
  engine::Button* sSoundButton = nullptr;
  engine::Button* sMusicButton = nullptr;
  OptionPopUp::Pictures sSoundButtonImages;
  OptionPopUp::Pictures sMusicButtonImages;
  ViewController* sViewController = nullptr;
  Board* sBoard = nullptr;
  engine::GameObject* objAndroid = nullptr;
  engine::GameObject* objIOS = nullptr;

  void SetSoundOnOff(bool onoff);
  void SetMusicOnOff(bool onoff);
  void OnClickSoundButton();
  void OnClickMusicButton();
  void OnClickOkButton();
  void OnClickHomeButton();

 protected:
  void Start() override;
  void OnEnable() override;
};
