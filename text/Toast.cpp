/*
 * Shows one text on the plate and takes it away after kSeconds; _hideCall keeps the pending hide
 * so that the next ShowText can cancel it.
 */
#include "text/Toast.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/ui/Text.h"
#include "text/GlobalTextScriptUI.h"
#include "text/LangManager.h"

[[maybe_unused]] static const bool kJoinedStatics = (engine::Statics::Join(&Toast::ResetForTests), true);

void Toast::Show(int32_t textId) { FindOrMake(engine::Engine::Current().GetScene())->ShowText(textId); }

void Toast::ShowText(int32_t textId) {
  _showing = textId;
  if (sMessage) {
    sMessage->TextID = textId;
    sMessage->OnSetText();
  }
  if (sPlate) sPlate->SetActive(true);
  // Left pending, the earlier hide would cut the new message short: with messages at 0 s and 2 s,
  // the second would go at 2.5 s instead of 4.5 s.
  if (_hideCall) GetEngine().Routines().CancelInvoke(_hideCall);
  _hideCall = Invoke([this] { Hide(); }, kSeconds);
}

void Toast::Hide() {
  _hideCall = 0;
  _showing = -1;
  if (sPlate) sPlate->SetActive(false);
}

void Toast::Dump(nlohmann::ordered_json& out) const {
  out["text"] = _showing;
  out["words"] = _showing >= 0 ? LangManager::GetString(_showing) : "";
}
