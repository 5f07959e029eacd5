#include "engine/prefs/PlayerPrefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/prefs/DataFolder.h"

namespace engine {

namespace {

using nlohmann::json;

constexpr int kFormatVersion = 1;

std::string FloatBitsText(float value) {
  char text[11];
  std::snprintf(text, sizeof text, "0x%08x", std::bit_cast<uint32_t>(value));
  return text;
}

json Encode(const PlayerPrefs::Value& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) return {{"int", *i}};
  if (const auto* f = std::get_if<float>(&value)) {
    if (std::isfinite(*f)) return {{"float", *f}};
    return {{"float", FloatBitsText(*f)}};
  }
  return {{"text", std::get<std::string>(value)}};
}

std::optional<float> DecodeFloat(const json& j) {
  if (j.is_number()) {
    double d = j.get<double>();
    if (std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
  }
  if (!j.is_string()) return std::nullopt;
  const std::string& text = j.get_ref<const std::string&>();
  if (text.size() != 10 || text.compare(0, 2, "0x") != 0) return std::nullopt;
  uint32_t bits = 0;
  auto [end, error] = std::from_chars(text.data() + 2, text.data() + text.size(), bits, 16);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return std::bit_cast<float>(bits);
}

std::optional<PlayerPrefs::Value> Decode(const json& entry) {
  if (!entry.is_object() || entry.size() != 1) return std::nullopt;
  const std::string& type = entry.begin().key();
  const json& j = entry.begin().value();
  if (type == "int") {
    if (j.is_number_unsigned()) {
      if (j.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())) return std::nullopt;
    } else if (!j.is_number_integer() || j.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
               j.get<int64_t>() > std::numeric_limits<int32_t>::max()) {
      return std::nullopt;
    }
    return static_cast<int32_t>(j.get<int64_t>());
  }
  if (type == "float") {
    if (auto f = DecodeFloat(j)) return *f;
    return std::nullopt;
  }
  if (type == "text" && j.is_string()) return j.get<std::string>();
  return std::nullopt;
}

// Reads the whole file; 0, or the error that stopped the read.
int ReadAll(int fd, std::string& bytes) {
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    bytes.append(buffer, size_t(n));
  }
}

// Writes all of the bytes, going on after short writes and interruptions.
bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

}  // namespace

PlayerPrefs::PlayerPrefs(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void PlayerPrefs::Load() {
  if (file_.empty()) return;
  int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
  // Nothing there yet (a first start), or no folder for it: nothing to read.
  if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) return;
  std::string text;
  int error = fd < 0 ? errno : ReadAll(fd, text);
  if (fd >= 0) ::close(fd);
  if (error != 0) {
    // A folder in the file's place is the player's own: it is left where it is.
    std::error_code ec;
    if (std::filesystem::is_directory(file_, ec)) {
      keptInPlace_ = true;
      Log::Error("stored settings " + file_.string() + " cannot be read (" + std::strerror(error) +
                 "); starting from defaults, and nothing is saved in its place");
      return;
    }
    return KeepAside(std::string("cannot be read (") + std::strerror(error) + ")");
  }

  std::vector<std::string> dropped;
  std::string why;
  if (!FromBytes(text, entries_, dropped, why)) return KeepAside(why);
  // One entry a newer game wrote, or one damaged by hand, must not cost the
  // player the rest of what the game kept.
  for (const std::string& entry : dropped)
    Log::Error("stored settings " + file_.string() + ": the entry " + entry + " is of no known type; dropped");
  if (!dropped.empty()) KeepAside("had " + std::to_string(dropped.size()) + " unreadable entries", true);
}

bool PlayerPrefs::FromBytes(std::string_view bytes, Entries& entries, std::vector<std::string>& dropped,
                            std::string& why) {
  entries.clear();
  dropped.clear();
  // The file nests three levels (the file, its entries, one entry), and a
  // value inside an entry is never more than a number or a text. Anything
  // deeper is left unbuilt as it is parsed, so that neither the tree nor a
  // dump of it for the log recurses through a hand-made 100,000 levels; the
  // entry that held it is dropped.
  constexpr int kEntryDepth = 2;
  std::set<std::string> tooDeep;
  bool inEntries = false;
  std::string entry;
  json::parser_callback_t bound = [&](int depth, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::key) {
      if (depth == 1) inEntries = parsed == "entries";
      if (depth == kEntryDepth && inEntries) entry = parsed.get<std::string>();
      return true;
    }
    if (depth <= kEntryDepth ||
        (event != json::parse_event_t::object_start && event != json::parse_event_t::array_start))
      return true;
    if (depth == kEntryDepth + 1 && inEntries) tooDeep.insert(entry);
    return false;
  };
  json root = json::parse(bytes, bound, false);
  if (root.is_discarded()) {
    why = "is not valid JSON";
    return false;
  }
  if (!root.is_object() || !root.contains("version") || root["version"] != kFormatVersion ||
      !root.contains("entries") || !root["entries"].is_object()) {
    why = "is not a stored-settings file of version " + std::to_string(kFormatVersion);
    return false;
  }
  for (const auto& [key, value] : root["entries"].items()) {
    if (tooDeep.contains(key)) {
      dropped.push_back(Log::Quote(key) + " (nested deeper than an entry goes)");
    } else if (std::optional<Value> decoded = Decode(value)) {
      entries.emplace(key, std::move(*decoded));
    } else {
      dropped.push_back(Log::Quote(key) + " (" +
                        Log::Quote(value.dump(-1, ' ', false, json::error_handler_t::replace)) + ")");
    }
  }
  return true;
}

PlayerPrefs::~PlayerPrefs() {
  if (writer_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    writer_.join();
  }
  bool dirty;
  {
    std::lock_guard lock(mutex_);
    dirty = dirty_;
  }
  if (dirty) Save();
}

void PlayerPrefs::StartWritingBehind(std::chrono::milliseconds delay) {
  if (file_.empty() || writer_.joinable()) return;
  // Without threads every change is written as it is made: the browser's
  // folder is in memory, and its copy to IndexedDB runs in the background.
  if (!Threads::Available()) {
    writeInPlace_ = true;
    return;
  }
  writer_ = std::thread([this, delay] { WriteBehind(delay); });
}

void PlayerPrefs::WriteBehind(std::chrono::milliseconds delay) {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || dirty_; });
    if (stop_) return;
    // A stage clear changes several entries in one frame: they go in one write.
    if (wake_.wait_for(lock, delay, [this] { return stop_; })) return;
    lock.unlock();
    Save();
    lock.lock();
  }
}

void PlayerPrefs::Changed() {
  if (file_.empty() || keptInPlace_) return;
  dirty_ = true;
  wake_.notify_all();
}

void PlayerPrefs::KeepAside(const std::string& reason, bool copy) {
  std::filesystem::path aside;
  for (int n = 1;; ++n) {
    aside = file_;
    aside += ".corrupt-" + std::to_string(n);
    // An error here (not "missing") makes the rename below fail and say why.
    std::error_code ec;
    if (!std::filesystem::exists(aside, ec)) break;
  }
  std::error_code ec;
  if (copy) {
    std::filesystem::copy_file(file_, aside, ec);
  } else {
    std::filesystem::rename(file_, aside, ec);
  }
  const char* then = copy ? "keeping the entries that read" : "starting from defaults";
  if (ec) {
    // What could not be read may still be the player's progress: it stays
    // as it is rather than being written over by a fresh start.
    if (!copy) keptInPlace_ = true;
    Log::Error("stored settings " + file_.string() + " " + reason + " and cannot be kept aside (" + ec.message() +
               "); " + then + (copy ? "" : ", and nothing is saved in its place"));
  } else {
    Log::Error("stored settings " + file_.string() + " " + reason + "; kept as " + aside.string() + ", " + then);
  }
}

int32_t PlayerPrefs::GetInt(const std::string& key, int32_t defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  if (it == entries_.end() || !std::holds_alternative<int32_t>(it->second)) return defaultValue;
  return std::get<int32_t>(it->second);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  if (it == entries_.end() || !std::holds_alternative<float>(it->second)) return defaultValue;
  return std::get<float>(it->second);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  if (it == entries_.end() || !std::holds_alternative<std::string>(it->second)) return defaultValue;
  return std::get<std::string>(it->second);
}

void PlayerPrefs::SetInt(const std::string& key, int32_t value) {
  Change([&] { entries_[key] = value; });
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
  Change([&] { entries_[key] = value; });
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  Change([&] { entries_[key] = value; });
}

bool PlayerPrefs::HasKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return entries_.contains(key);
}

void PlayerPrefs::SetAll(const Entries& entries) {
  Change([&] {
    for (const auto& [key, value] : entries) entries_[key] = value;
  });
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  {
    std::lock_guard lock(mutex_);
    if (entries_.erase(key) == 0) return;
    Changed();
  }
  if (writeInPlace_) Save();
}

void PlayerPrefs::DeleteAll() {
  Change([&] { entries_.clear(); });
}

void PlayerPrefs::ForEach(const std::function<void(const std::string& key, const Value& value)>& fn) const {
  // A copy: fn may read or change the entries.
  std::map<std::string, Value> entries;
  {
    std::lock_guard lock(mutex_);
    entries = entries_;
  }
  for (const auto& [key, value] : entries) fn(key, value);
}

std::string PlayerPrefs::ToBytes(const Entries& entries) {
  json members = json::object();
  for (const auto& [key, value] : entries) members[key] = Encode(value);
  // Text that is not UTF-8 (it may come from outside) is written with U+FFFD
  // in place of the bad bytes rather than failing the whole save.
  return json{{"version", kFormatVersion}, {"entries", std::move(members)}}.dump(2, ' ', false,
                                                                                 json::error_handler_t::replace) +
         "\n";
}

bool PlayerPrefs::Save() {
  if (file_.empty()) return true;
  if (keptInPlace_) return false;
  std::lock_guard write(writing_);
  std::string bytes;
  {
    std::lock_guard lock(mutex_);
    bytes = ToBytes(entries_);
    dirty_ = false;
  }
  if (!WriteFile(bytes)) return false;
  DataFolder::Flush();
  return true;
}

bool PlayerPrefs::WriteFile(const std::string& bytes) {
  std::filesystem::path temp = file_;
  temp += ".tmp";
  auto fail = [&](const char* step, int error) {
    Log::Error("cannot save stored settings to " + file_.string() + ": " + step + " failed (" + std::strerror(error) +
               ")");
    ::unlink(temp.c_str());
    return false;
  };

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("creating the temporary file", errno);
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
    int error = errno;
    ::close(fd);
    return fail("writing", error);
  }
  if (::close(fd) != 0) return fail("writing", errno);
  if (::rename(temp.c_str(), file_.c_str()) != 0) return fail("replacing the old file", errno);

  // The rename itself reaches the disk with the folder's own entry.
  int dir = ::open(file_.parent_path().empty() ? "." : file_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace engine
