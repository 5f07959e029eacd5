// The option pop-up: sound, music, the language switch between Korean
// and English, and larger text. Its data-reset button stays hidden; it is there for builds
// that test a first start. The pause pop-up's sound and music switches
// work the same way and change the same settings, through the shared
// helpers at the end.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/resources/Sprite.h"
#include "records/GameDefine.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class GlobalTextScriptUI;
class ImportPopUp;

class OptionPopUp : public engine::Component {
 public:
  using Pictures = std::vector<std::shared_ptr<engine::Sprite>>;

  // Buttons whose picture shows the state: index 0 on, index 1 off.
  engine::Button* sSoundButton = nullptr;
  engine::Button* sMusicButton = nullptr;
  Pictures sSoundButtonImages;
  Pictures sMusicButtonImages;
  engine::Text* sLanguageButtonText = nullptr;
  engine::Image* sLanguageButtonImage = nullptr;
  // Index 0 Korean, index 1 English.
  Pictures sLanguageButtonImages;
  engine::GameObject* objInitBtn = nullptr;
  // The larger text switch: its plate (index 0 on, index 1 off) and the
  // word on it, which names the state.
  engine::Button* sLargeTextButton = nullptr;
  Pictures sLargeTextButtonImages;
  GlobalTextScriptUI* sLargeTextButtonLabel = nullptr;
  // Carrying the progress: what the last export or import came to, and the
  // question an import over progress asks.
  engine::Text* sCarryMessage = nullptr;
  ImportPopUp* sImportPopUp = nullptr;
  // Controls meant for one phone platform only.
  engine::GameObject* objAndroid = nullptr;
  engine::GameObject* objIOS = nullptr;

  // The language button for a code: "English" or "Korean"; other codes
  // leave it as it is. The button always names the language the game is in.
  void ChangeLangButton(ePlayCode code);
  // Shows the state on the button and stores the setting.
  void SetSoundOnOff(bool onoff);
  // Likewise, and fades the music in or out.
  void SetMusicOnOff(bool onoff);
  // Likewise, and every text of every screen grows or shrinks at once.
  void SetLargeTextOnOff(bool onoff);
  void OnClickSoundButton();
  void OnClickMusicButton();
  void OnClickLargeTextButton();
  // Switches the game between Korean and English and relabels every text,
  // the button too; the stored choice becomes the new language.
  void OnClickLanguageButton();
  // Deletes every stored setting.
  void OnClickInitDataButton();
  void OnClickOkButton();
  // Writes the progress to the progress file in the documents folder and
  // says where.
  void OnClickExportButton();
  // Takes the progress file from there: a refused or missing file is named
  // and changes nothing; over progress of its own the game asks first.
  void OnClickImportButton();
  // The same for a file of the player's choice (one dropped on the window);
  // the pop-up opens to say what came of it.
  void ImportFrom(const std::filesystem::path& file);

  // Shared with the pause pop-up.
  static void SoundSwitch(engine::Button* button, const Pictures& pictures, bool onoff);
  static void MusicSwitch(engine::Button* button, const Pictures& pictures, bool onoff);
  // Stores the larger text setting and draws every text at its size from
  // the next frame on; start-up calls it with the stored value.
  static void LargeTextSwitch(bool onoff);
  // On Android `android` only, on iPhone `ios` only; elsewhere both stay.
  static void ShowPlatformGroups(engine::GameObject* android, engine::GameObject* ios);
  // The click sound every button of these pop-ups makes.
  static void ClickSound();

 protected:
  void OnEnable() override;

 private:
  // The language the texts are in now, as the button's choice.
  static ePlayCode ShownLanguage();
  void ShowLanguage(const char* label, size_t picture);
  void CarryMessage(int32_t textId, const std::string& file = "");
};
