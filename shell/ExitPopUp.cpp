/*
 * Ends the game, closes the question or hands a store address to the device; the index is checked
 * first because it goes straight into the address table.
 */
#include "shell/ExitPopUp.h"

#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "settings/BuildSettings.h"

void ExitPopUp::OnClickYesButton() { GetEngine().GetDevice().Quit(); }

void ExitPopUp::OnClickNoButton() { GetGameObject().SetActive(false); }

void ExitPopUp::OnClickOtherGameButton(int index) {
  if (index < 0 || index >= kOtherGameCount) {
    engine::Log::Error("ExitPopUp: there is no other game " + std::to_string(index));
    return;
  }
  GetEngine().GetDevice().OpenURL(BuildSettings::StoreOtherGame[index]);
}
