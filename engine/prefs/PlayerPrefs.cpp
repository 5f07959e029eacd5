#include "engine/prefs/PlayerPrefs.h"

namespace engine {

// In memory only for now; the file side follows.
PlayerPrefs::PlayerPrefs(std::filesystem::path file) : file_(std::move(file)) {}

int32_t PlayerPrefs::GetInt(const std::string& key, int32_t defaultValue) const {
  auto it = entries_.find(key);
  if (it == entries_.end() || !std::holds_alternative<int32_t>(it->second)) return defaultValue;
  return std::get<int32_t>(it->second);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) const {
  auto it = entries_.find(key);
  if (it == entries_.end() || !std::holds_alternative<float>(it->second)) return defaultValue;
  return std::get<float>(it->second);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = entries_.find(key);
  if (it == entries_.end() || !std::holds_alternative<std::string>(it->second)) return defaultValue;
  return std::get<std::string>(it->second);
}

void PlayerPrefs::SetInt(const std::string& key, int32_t value) { entries_[key] = value; }
void PlayerPrefs::SetFloat(const std::string& key, float value) { entries_[key] = value; }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { entries_[key] = value; }
bool PlayerPrefs::HasKey(const std::string& key) const { return entries_.contains(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { entries_.erase(key); }
void PlayerPrefs::DeleteAll() { entries_.clear(); }
bool PlayerPrefs::Save() { return true; }

}  // namespace engine
