// The question before a progress file replaces the progress there is. Yes
// ends the running game, which takes the file in as it goes and starts
// again on it; No leaves everything as it is.
#pragma once

#include <filesystem>

#include "engine/core/Component.h"

class ImportPopUp : public engine::Component {
 public:
  void Ask(std::filesystem::path file);
  // Ends the game to take the file in (see SaveFile::RequestImport).
  void Import(const std::filesystem::path& file);
  void OnClickYesButton();
  void OnClickNoButton();

 private:
  std::filesystem::path _file;
};
