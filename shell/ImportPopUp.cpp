/*
 * Keeps the file from Ask until the player answers; Yes passes it to Import. Import can also be
 * called without the question, as the option pop-up does when there is no progress to replace.
 */
#include "shell/ImportPopUp.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "records/SaveFile.h"
#include "shell/OptionPopUp.h"

void ImportPopUp::Ask(std::filesystem::path file) {
  _file = std::move(file);
  GetGameObject().SetActive(true);
}

void ImportPopUp::Import(const std::filesystem::path& file) {
  engine::Log::Info("importing the progress file " + file.string() + ": the game starts again on it");
  // The request has to be in before Quit, as the file is taken in while the game ends.
  SaveFile::RequestImport(file);
  GetEngine().GetDevice().Quit();
}

void ImportPopUp::OnClickYesButton() {
  OptionPopUp::ClickSound();
  GetGameObject().SetActive(false);
  Import(_file);
}

void ImportPopUp::OnClickNoButton() {
  OptionPopUp::ClickSound();
  GetGameObject().SetActive(false);
}
