// Placeholder until the stored-settings facility lands.
#pragma once

#include <filesystem>

namespace engine {

class PlayerPrefs {
 public:
  explicit PlayerPrefs(std::filesystem::path file) : file_(std::move(file)) {}
  bool Save() { return true; }

 private:
  std::filesystem::path file_;
};

}  // namespace engine
