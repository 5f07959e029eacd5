// The stored-settings facility: typed key -> value entries (32-bit integer,
// float, text), kept in one file of the user's data folder.
//
// The file is UTF-8 JSON, keys in byte order, one member per entry whose
// only member names the type:
//
//   {
//     "version": 1,
//     "entries": {
//       "GameSound": {"int": 1},
//       "lang": {"text": "ko"},
//       "volume": {"float": 0.75},
//       "broken": {"float": "0x7fc00000"}
//     }
//   }
//
// A finite float is written as a JSON number, the shortest decimal of its
// exact value as a double; infinities and NaNs, which JSON cannot hold, as
// the text "0x" followed by the eight hex digits of their bits. Either way a float comes
// back bit for bit. A file that does not read as this format is moved aside
// (prefs.json.corrupt-1, -2, ...) and the facility starts empty; one that
// cannot be moved (a folder in its place, a disk that refuses) stays as it
// is, and nothing is saved over it. A file of the format with entries that
// do not read (a type a newer game knows, a value out of range, nesting no
// entry has) keeps every entry that does; each one dropped gets a log line,
// and a copy of the file as it was is kept aside the same way.
//
// Writing behind: once StartWritingBehind has been called, every change
// reaches the file within the delay plus one write, on a thread of its own;
// changes made meanwhile join the same write. The frame thread never waits
// for the disk then; Save still writes at once (pause, quit). A build without
// threads (the browser's) saves each change as it is made instead.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace engine {

class PlayerPrefs {
 public:
  // An entry's value; its alternative is its type.
  using Value = std::variant<int32_t, float, std::string>;
  using Entries = std::map<std::string, Value>;

  // The file's format in memory. FromBytes: false (and why) when the bytes
  // are not a stored-settings file; entries that do not read are left out,
  // each named in dropped with its bytes. ToBytes: the file for entries.
  static bool FromBytes(std::string_view bytes, Entries& entries, std::vector<std::string>& dropped, std::string& why);
  static std::string ToBytes(const Entries& entries);

  // Loads the file when it exists; an empty path keeps everything in memory.
  explicit PlayerPrefs(std::filesystem::path file);
  // Ends the writer, then writes what it had not written yet.
  ~PlayerPrefs();
  PlayerPrefs(const PlayerPrefs&) = delete;
  PlayerPrefs& operator=(const PlayerPrefs&) = delete;

  // Starts writing every change behind, delay after the first change of a
  // burst; without a file there is nothing to write.
  void StartWritingBehind(std::chrono::milliseconds delay);

  // A missing key, or one that holds another type, answers the default.
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int32_t value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  // Several entries in one change: the writer finds all of them or none.
  void SetAll(const Entries& entries);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Visits every entry in key order (byte order), e.g. to dump them all.
  void ForEach(const std::function<void(const std::string& key, const Value& value)>& fn) const;
  // Writes every entry to the file through a temporary file that replaces it
  // in one rename, so a crash leaves the old file or the new one; false (and
  // a log line) when it cannot. Always true in memory.
  bool Save();
  // Tests watch the entries change by change, as the writer may find them at
  // any moment: the hook runs after every set, outside the lock.
  void OnChangedForTests(std::function<void()> hook) { changedHook_ = std::move(hook); }

 private:
  void Load();
  // Moves an unreadable file out of the way under a name no earlier one has
  // (or copies it there, when the entries that read stay in use).
  void KeepAside(const std::string& reason, bool copy = false);
  void Changed();
  // Applies a change to the entries under the lock, marks them for writing,
  // then tells the tests' hook.
  template <class Apply>
  void Change(Apply apply) {
    {
      std::lock_guard lock(mutex_);
      apply();
      Changed();
    }
    if (writeInPlace_) Save();
    if (changedHook_) changedHook_();
  }
  void WriteBehind(std::chrono::milliseconds delay);
  bool WriteFile(const std::string& bytes);

  std::filesystem::path file_;
  Entries entries_;
  // mutex_ guards entries_ and the writer's state; writing_ keeps two writes
  // (the writer's and a Save) from sharing the temporary file. Taken
  // writing_ first.
  mutable std::mutex mutex_;
  std::mutex writing_;
  std::condition_variable wake_;
  bool dirty_ = false;
  bool stop_ = false;
  std::thread writer_;
  // Writing behind in a build without threads: each change is saved at once.
  bool writeInPlace_ = false;
  std::function<void()> changedHook_;
  // The file could not be read and stays where it is: nothing is saved over it.
  bool keptInPlace_ = false;
};

}  // namespace engine
