// The stored-settings facility: typed key -> value entries (32-bit integer,
// float, text), kept in one file of the user's data folder.
// (Placeholder API; the implementation and the file format come next.)
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

class PlayerPrefs {
 public:
  // Loads the file when it exists; an empty path keeps everything in memory.
  explicit PlayerPrefs(std::filesystem::path file);

  // A missing key, or one that holds another type, answers the default.
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int32_t value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes every entry to the file; false (and a log line) when it cannot.
  bool Save();

 private:
  std::filesystem::path file_;
  std::map<std::string, std::variant<int32_t, float, std::string>> entries_;
};

}  // namespace engine
