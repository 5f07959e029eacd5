/*
 * Shows and changes the settings, and carries the progress out to a file and back. Opening the
 * pop-up runs the stored sound, music and text size through the same setters the buttons use, so a
 * setter both draws a state and applies it. The static switches do the storing and take what they
 * need as parameters, which lets code outside this pop-up share them. Export and import report
 * through one message line, and an accepted file goes on to ImportPopUp.
 */
#include "shell/OptionPopUp.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "records/SaveFile.h"
#include "shell/ImportPopUp.h"
#include "sound/SoundManager.h"
#include "text/GlobalTextScriptUI.h"
#include "text/LangManager.h"

namespace {

// A button's picture out of an on/off pair; a pair missing a picture is logged.
void ShowState(engine::Button* button, const OptionPopUp::Pictures& pictures, bool on) {
  // A missing button or picture skips only the drawing; the callers go on to store the setting all
  // the same.
  if (!button) return;
  if (pictures.size() < 2) {
    engine::Log::Error(button->GetGameObject().Name() + ": a switch needs an on and an off picture");
    return;
  }
  if (auto* image = button->GetComponent<engine::Image>()) image->Sprite(pictures[on ? 0 : 1]);
}

}  // namespace

void OptionPopUp::OnEnable() {
  if (objInitBtn) objInitBtn->SetActive(false);
  // Drops the report of an earlier export or import, so a newly opened pop-up shows no stale
  // result.
  if (sCarryMessage) sCarryMessage->Content("");
  ShowPlatformGroups(objAndroid, objIOS);
  ChangeLangButton(ShownLanguage());
  SetSoundOnOff(GameDefine::SoundOn);
  // This goes through MusicSwitch, so opening the pop-up also calls BgmStart or BgmStop again for
  // the setting already in force.
  SetMusicOnOff(GameDefine::MusicOn);
  SetLargeTextOnOff(GameDefine::LargeText);
}

void OptionPopUp::ChangeLangButton(ePlayCode code) {
  if (code == ePlayCode::English)
    ShowLanguage("English", 1);
  else if (code == ePlayCode::Korean)
    ShowLanguage("Korean", 0);
}

void OptionPopUp::SetSoundOnOff(bool onoff) { SoundSwitch(sSoundButton, sSoundButtonImages, onoff); }

void OptionPopUp::SetMusicOnOff(bool onoff) { MusicSwitch(sMusicButton, sMusicButtonImages, onoff); }

void OptionPopUp::SetLargeTextOnOff(bool onoff) {
  ShowState(sLargeTextButton, sLargeTextButtonImages, onoff);
  if (sLargeTextButtonLabel) {
    sLargeTextButtonLabel->TextID = onoff ? LangText::SwitchOn : LangText::SwitchOff;
    sLargeTextButtonLabel->OnSetText();
  }
  LargeTextSwitch(onoff);
}

void OptionPopUp::OnClickSoundButton() {
  // The click is asked for while the old setting still holds, before the switch changes it.
  ClickSound();
  SetSoundOnOff(!GameDefine::SoundOn);
}

void OptionPopUp::OnClickMusicButton() {
  ClickSound();
  SetMusicOnOff(!GameDefine::MusicOn);
}

void OptionPopUp::OnClickLargeTextButton() {
  ClickSound();
  SetLargeTextOnOff(!GameDefine::LargeText);
}

void OptionPopUp::OnClickLanguageButton() {
  ClickSound();
  // The press goes from the language the texts are in, not from the stored
  // choice: on a first start the texts follow the device while the stored
  // choice is still its initial Korean, and going by the stored value made
  // the first press change nothing but the label.
  ePlayCode next = ShownLanguage() == ePlayCode::Korean ? ePlayCode::English : ePlayCode::Korean;
  GameDefine::COUNTRYCODE(next);
  // The cast holds only while ePlayCode and eNATIONCODE give Korean and English the same numbers.
  if (LangManager::Manager) LangManager::Manager->ChangeNationCode(static_cast<eNATIONCODE>(next));
  ChangeLangButton(next);
}

ePlayCode OptionPopUp::ShownLanguage() {
  // Any language other than Korean is offered as English, the other choice.
  return LangManager::GetGameNationCode() == eNATIONCODE::KO ? ePlayCode::Korean : ePlayCode::English;
}

void OptionPopUp::OnClickInitDataButton() { GetEngine().Prefs().DeleteAll(); }

void OptionPopUp::OnClickOkButton() {
  ClickSound();
  GetGameObject().SetActive(false);
}

void OptionPopUp::CarryMessage(int32_t textId, const std::string& file) {
  if (sCarryMessage) sCarryMessage->Content(LangManager::FillIn(LangManager::GetString(textId), file));
}

void OptionPopUp::OnClickExportButton() {
  ClickSound();
  const std::filesystem::path file = SaveFile::DocumentsFolder() / SaveFile::kFileName;
  const std::string bytes =
      SaveFile::Export(GetEngine().Prefs().All(), GetEngine().DataDir(), GetEngine().GetRandom().Range(0, 3));
  // With an empty folder, file is only the bare file name, so Write must not run: the || stops
  // before it, and this reason is the one logged.
  std::string why = "no documents or home folder is known";
  if (SaveFile::DocumentsFolder().empty() || !SaveFile::Write(file, bytes, why)) {
    engine::Log::Error("the progress cannot be exported: " + why);
    return CarryMessage(LangText::ExportFailed);
  }
  engine::Log::Info("progress exported to " + file.string() + " (" + std::to_string(bytes.size()) + " bytes)");
  CarryMessage(LangText::ExportDone, file.string());
}

void OptionPopUp::OnClickImportButton() {
  ClickSound();
  ImportFrom(SaveFile::DocumentsFolder() / SaveFile::kFileName);
}

void OptionPopUp::ImportFrom(const std::filesystem::path& file) {
  // Opened, it shows its switches as they are and an empty message.
  if (!GetGameObject().ActiveSelf()) GetGameObject().SetActive(true);
  // Given an error code, exists does not throw; a path that cannot be examined is reported as
  // missing.
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return CarryMessage(LangText::ImportMissing, file.string());
  std::string why;
  // The result is only tested, so that a bad file is refused while the game still runs. What goes
  // on is the path, so the file must still be there when the import takes place.
  if (!SaveFile::ReadFrom(file, why)) {
    engine::Log::Error("the progress file " + file.string() + " " + why + "; nothing imported");
    return CarryMessage(LangText::ImportRefused);
  }
  if (!sImportPopUp) return;
  // The running game's own progress decides whether to ask; with none there is nothing to lose,
  // and Import ends the game at once.
  if (SaveFile::HasProgress(GetEngine().Prefs().All()))
    sImportPopUp->Ask(file);
  else
    sImportPopUp->Import(file);
}

void OptionPopUp::SoundSwitch(engine::Button* button, const Pictures& pictures, bool onoff) {
  ShowState(button, pictures, onoff);
  GameDefine::SOUNDON(onoff);
}

// The setting is stored before the manager is looked for, so the choice is kept even when there is
// no SoundManager.
void OptionPopUp::MusicSwitch(engine::Button* button, const Pictures& pictures, bool onoff) {
  ShowState(button, pictures, onoff);
  GameDefine::MUSICON(onoff);
  if (!SoundManager::Manager) return;
  if (onoff)
    SoundManager::Manager->BgmStart();
  else
    SoundManager::Manager->BgmStop();
}

// Static, so it works with no pop-up at hand and reaches the engine through Current() instead of a
// component's GetEngine(). Off puts the scale back to 1.
void OptionPopUp::LargeTextSwitch(bool onoff) {
  GameDefine::LARGETEXT(onoff);
  engine::Engine::Current().TextScale(onoff ? GameDefine::kLargeTextScale : 1.0f);
}

void OptionPopUp::ShowPlatformGroups(engine::GameObject* android, engine::GameObject* ios) {
  const std::string& platform = engine::Engine::Current().GetDevice().PlatformName();
  if (platform != "android" && platform != "ios") return;
  if (android) android->SetActive(platform == "android");
  if (ios) ios->SetActive(platform == "ios");
}

void OptionPopUp::ClickSound() {
  if (SoundManager::Manager) SoundManager::Manager->ButtonClickSound();
}

// The label is set first, so the button still names the language when its picture is missing.
void OptionPopUp::ShowLanguage(const char* label, size_t picture) {
  if (sLanguageButtonText) sLanguageButtonText->Content(label);
  if (!sLanguageButtonImage) return;
  if (picture >= sLanguageButtonImages.size()) {
    engine::Log::Error("OptionPopUp: the language button needs a Korean and an English picture");
    return;
  }
  sLanguageButtonImage->Sprite(sLanguageButtonImages[picture]);
}
