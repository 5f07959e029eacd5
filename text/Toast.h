// A short message over every screen, in the player's language, for an
// action whose result nothing else on screen shows: the share's address on
// the clipboard, a rewarded video closed early, no video to show, an item
// already in use. One at a time: a new message takes the place of the one
// showing and gets the whole time again. Taps go through it to the screen.
//
//   Toast::Show(LangText::ShareCopied);
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/device/DumpSection.h"

class GlobalTextScriptUI;

class Toast : public engine::Component, public engine::SceneManager<Toast>, public engine::DumpSection {
 public:
  static constexpr const char* kManagerName = "Toast";
  // How long a message stays, in game seconds.
  static constexpr float kSeconds = 2.5f;
  // Above the veil that waits for an ad, under the ad panel.
  static constexpr int kSortingOrder = 31500;

  // Wired by the scene: the plate that carries the message (inactive while
  // none shows) and the message's text.
  engine::GameObject* sPlate = nullptr;
  GlobalTextScriptUI* sMessage = nullptr;

  // Shows the text of that id on the scene's toast.
  static void Show(int32_t textId);
  void ShowText(int32_t textId);
  // The text id showing; -1 when none is.
  int32_t Showing() const { return _showing; }

  std::string DumpName() const override { return "toast"; }
  void Dump(nlohmann::ordered_json& out) const override;

 private:
  void Hide();

  int32_t _showing = -1;
  uint64_t _hideCall = 0;
};
