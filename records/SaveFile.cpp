/*
 * Turns the stored entries and photos into one sealed JSON text and back again. Export collects
 * both and seals them, and Write puts the text on disk; ReadFrom checks the size and hands the
 * bytes to Read, which gives a SaveFile only after every test has passed, and Apply then puts it
 * in place. Both directions compute the seal through SealedText, so a change to that text or to
 * the Base64 form makes existing exports fail. Failures come back as false or nothing, with the
 * reason in why.
 */
#include "records/SaveFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Statics.h"
#include "records/ClearStageData.h"
#include "records/GameDefine.h"
#include "records/SmartPrefs.h"
#include "records/StageInProgress.h"

[[maybe_unused]] static const bool kJoinedStatics = (engine::Statics::Join(&SaveFile::ResetForTests), true);

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A character's position here is its 6-bit value, for writing and reading alike. The array also
// ends in a NUL at position 64, which FromBase64 has to keep out.
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes become four characters, and a short last group is filled with '='. The single byte
// "M" (0x4D) splits into 19 and 16, which gives "TQ==".
std::string ToBase64(std::string_view bytes) {
  std::string out;
  // The integer division rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Going through uint8_t matters where char is signed: a byte such as 0xFF would otherwise
    // widen to all ones and spoil the neighbouring bits.
    uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 2]));
    out += kBase64[(n >> 18) & 63];
    out += kBase64[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kBase64[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kBase64[n & 63] : '=';
  }
  return out;
}

// Strict reading: a length that is no multiple of 4, a line break or any other foreign character
// refuses the whole text. Empty text reads as no bytes, which is a valid result and not a refusal.
std::optional<std::string> FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    uint32_t n = 0;
    int pad = 0;
    for (size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // strchr also finds the terminating NUL, so a zero byte in the text would count as value 64
      // without this test.
      const char* at = c ? std::strchr(kBase64, c) : nullptr;
      // Padding may stand only in the last two places of the last group. Once one '=' is seen, the
      // next branch takes no more letters, so "TQ=A" is refused.
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        ++pad;
      } else if (at && pad == 0) {
        n |= uint32_t(at - kBase64) << (18 - 6 * k);
      } else {
        return std::nullopt;
      }
    }
    // Each '=' stands for one byte fewer. "TQ==" gives n = 0x4D0000 with pad 2, so only the top
    // byte, "M", is kept.
    out += char((n >> 16) & 0xff);
    if (pad < 2) out += char((n >> 8) & 0xff);
    if (pad < 1) out += char(n & 0xff);
  }
  return out;
}

// A photo's name as it may stand in the photo folder: one plain file name.
bool PlainName(const std::string& name) {
  // The name is later joined to a folder path, so a separator or ".." would lead out of that
  // folder, and a NUL would cut the path short when it is passed as a C string. The leading dot
  // rule also leaves out hidden files.
  return !name.empty() && name.size() <= 255 && name[0] != '.' && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

// The whole of the bytes in the file, on the disk before it answers true.
bool WriteWhole(const fs::path& file, const std::string& bytes) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than offered, so the loop goes on from what is done. An
    // interrupted call wrote nothing and is tried again; any other error leaves done short, which
    // makes the result false.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
  const bool whole = done == bytes.size() && ::fsync(fd) == 0;
  // close stands first so that the descriptor is released even after a failed write, and its own
  // error counts as a failure too.
  return ::close(fd) == 0 && whole;
}

}  // namespace

// Photos enter in list order, so the order is part of what is sealed: Export sorts by name, and
// Read keeps the order of the file. A store text S with the photo a.jpg holding "M" gives S, then
// "a.jpg" and "TQ==", each after a line feed.
std::string SaveFile::SealedText(std::string_view store, const std::vector<Photo>& photos) {
  std::string text(store);
  for (const Photo& photo : photos) text.append("\n").append(photo.name).append("\n").append(ToBase64(photo.bytes));
  return text;
}

std::string SaveFile::Export(const engine::PlayerPrefs::Entries& entries, const fs::path& dataDir, int key) {
  std::vector<Photo> photos;
  std::error_code ec;
  const fs::path folder = dataDir / kPhotosFolder;
  if (!dataDir.empty() && fs::is_directory(folder, ec)) {
    for (const fs::directory_entry& file : fs::directory_iterator(folder, ec)) {
      // A name Read would refuse must not get into the export, since one such photo makes Read
      // refuse the whole file.
      if (!file.is_regular_file(ec) || !PlainName(file.path().filename().string())) continue;
      std::ifstream in(file.path(), std::ios::binary);
      photos.push_back({file.path().filename().string(), std::string(std::istreambuf_iterator<char>(in), {})});
    }
    // Directory order is unspecified; sorting makes the same photos give the same list and the
    // same seal.
    std::sort(photos.begin(), photos.end(), [](const Photo& a, const Photo& b) { return a.name < b.name; });
  }
  // Check entries a torn delete left without their value mean nothing, and
  // an import would take them for a doctored file.
  engine::PlayerPrefs::Entries kept = entries;
  // Only a check entry without its value is dropped, such as "Score_enc_check" with no "Score". A
  // value that fails its check has at least one check entry beside it, so it stays. The lookups
  // use the untouched entries, not the map being erased from.
  for (const std::string& key : SmartPrefs::UncheckedKeys(entries))
    if (!entries.contains(key + "_enc_check") && !entries.contains(key + "_used_key")) kept.erase(key);
  const std::string store = engine::PlayerPrefs::ToBytes(kept);
  json files = json::array();
  for (const Photo& photo : photos) files.push_back({{"name", photo.name}, {"data", ToBase64(photo.bytes)}});
  json out = {{"format", kFormat},
              {"version", kVersion},
              {"store", store},
              {"photos", {{"folder", kPhotosFolder}, {"files", std::move(files)}}},
              {"seal", {{"key", key}, {"sha1", SmartPrefs::SealOf(SealedText(store, photos), key)}}}};
  return out.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// The temporary name is the full name plus ".tmp", so it lies in the same folder and the rename
// stays within one file system. Until that rename an existing file keeps its old content.
bool SaveFile::Write(const fs::path& file, const std::string& bytes, std::string& why) {
  fs::path temp = file;
  temp += ".tmp";
  std::error_code ec;
  if (!WriteWhole(temp, bytes)) {
    fs::remove(temp, ec);
    why = "cannot write " + temp.string();
    return false;
  }
  fs::rename(temp, file, ec);
  if (ec) {
    fs::remove(temp, ec);
    why = "cannot put " + file.string() + " in place (" + ec.message() + ")";
    return false;
  }
  return true;
}

std::optional<SaveFile> SaveFile::ReadFrom(const fs::path& file, std::string& why) {
  std::error_code ec;
  // The size is asked before anything is loaded, so an oversized file never reaches memory.
  // Exactly kMaxBytes is still accepted.
  const uintmax_t size = fs::file_size(file, ec);
  if (ec) {
    why = "cannot be read (" + ec.message() + ")";
    return std::nullopt;
  }
  if (size > kMaxBytes) {
    why = "is far larger than any progress file";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  // The buffer iterators leave the stream's flags alone, so a fail bit found here comes from
  // opening the file.
  if (!in.eof() && in.fail()) {
    why = "cannot be read";
    return std::nullopt;
  }
  return Read(bytes, why);
}

// A matching ending is enough and the file is not opened; the comparison is case-sensitive.
// Otherwise the format name must appear in the first 256 bytes.
bool SaveFile::LooksLikeProgress(const fs::path& file) {
  if (file.extension() == fs::path(kFileName).extension()) return true;
  std::ifstream in(file, std::ios::binary);
  // An export has the format near its start because the json object keeps its keys in alphabetical
  // order, with "format" first. The resize below cuts the buffer to what was read, so an
  // unreadable file gives an empty head and the answer false.
  std::string head(256, '\0');
  in.read(head.data(), std::streamsize(head.size()));
  head.resize(size_t(in.gcount()));
  return head.find(kFormat) != std::string::npos;
}

std::optional<SaveFile> SaveFile::Read(std::string_view bytes, std::string& why) {
  // The file nests four levels (the file, the photos, their list, a photo):
  // anything deeper is not ours and is left unbuilt as it is parsed.
  json::parser_callback_t bound = [](int depth, json::parse_event_t event, json&) {
    // Depth is 0 at the file's own object and 3 at a photo. A photo's name and data arrive at
    // depth 4 as plain values, so only the start of an object or list is turned away there.
    return depth < 4 || (event != json::parse_event_t::object_start && event != json::parse_event_t::array_start);
  };
  // With exceptions off, a text that does not parse comes back as a discarded value, which the
  // first test below catches.
  const json j = json::parse(bytes, bound, false);
  auto refuse = [&](std::string what) {
    why = std::move(what);
    return std::nullopt;
  };
  if (j.is_discarded() || !j.is_object()) return refuse("is not a progress file (cut short, or not JSON)");
  // Each lookup is preceded by contains, because operator[] on a const object has undefined
  // behaviour for a missing key.
  if (!j.contains("format") || j["format"] != kFormat) return refuse("is not a progress file");
  if (!j.contains("version") || !j["version"].is_number_integer()) return refuse("has no version");
  if (j["version"].get<int64_t>() > kVersion) return refuse("was written by a newer version of the game");
  if (j["version"].get<int64_t>() != kVersion) return refuse("is of an unknown version");
  if (!j.contains("store") || !j["store"].is_string()) return refuse("holds no stored entries");
  const std::string& store = j["store"].get_ref<const std::string&>();

  SaveFile file;
  const json* photos = j.contains("photos") ? &j["photos"] : nullptr;
  if (!photos || !photos->is_object() || !photos->contains("files") || !(*photos)["files"].is_array())
    return refuse("has no list of photos");
  for (const json& photo : (*photos)["files"]) {
    if (!photo.is_object() || !photo.contains("name") || !photo["name"].is_string() || !photo.contains("data") ||
        !photo["data"].is_string())
      return refuse("has a photo without a name or data");
    // Photos are decoded before the seal is tested, since SealedText encodes the decoded bytes
    // again.
    std::optional<std::string> data = FromBase64(photo["data"].get_ref<const std::string&>());
    const std::string& name = photo["name"].get_ref<const std::string&>();
    if (!data || !PlainName(name)) return refuse("has a photo that does not read: " + name);
    file.photos.push_back({name, std::move(*data)});
  }

  const json* seal = j.contains("seal") ? &j["seal"] : nullptr;
  if (!seal || !seal->is_object() || !seal->contains("key") || !(*seal)["key"].is_number_integer() ||
      !seal->contains("sha1") || !(*seal)["sha1"].is_string())
    return refuse("is not sealed");
  const int64_t key = (*seal)["key"].get<int64_t>();
  // The range is tested on the 64-bit number, before it is narrowed: 4294967297 would become 1 as
  // an int. It must also come before SealOf, which uses the index unchecked.
  if (key < 0 || key > 2 || SmartPrefs::SealOf(SealedText(store, file.photos), int(key)) != (*seal)["sha1"])
    return refuse("fails its seal (changed since it was written)");

  std::vector<std::string> dropped;
  if (!engine::PlayerPrefs::FromBytes(store, file.entries, dropped, why)) return std::nullopt;
  // One unreadable entry refuses the whole file, so an import is never partial; the message names
  // the first of them.
  if (!dropped.empty()) return refuse("has entries that do not read: " + dropped.front());
  if (std::vector<std::string> bad = SmartPrefs::UncheckedKeys(file.entries); !bad.empty())
    return refuse("has an entry that fails its check: " + bad.front());
  return file;
}

bool SaveFile::HasProgress(const engine::PlayerPrefs::Entries& entries) {
  // Every start writes the regions' first records; a score comes with the
  // first block put home, and a board in progress with the first exchange.
  return entries.contains(GameDefine::TotalScoreKey) || entries.contains(ClearStageData::SaveKey) ||
         entries.contains(StageInProgress::kKey);
}

bool SaveFile::Apply(engine::PlayerPrefs& prefs, const fs::path& dataDir, std::string& why) const {
  std::error_code ec;
  const fs::path folder = dataDir / kPhotosFolder;
  fs::path incoming = folder;
  incoming += ".incoming";
  fs::path outgoing = folder;
  outgoing += ".outgoing";
  if (!dataDir.empty()) {
    // Photos left here by an import that stopped midway would otherwise join the new set.
    fs::remove_all(incoming, ec);
    fs::remove_all(outgoing, ec);
    fs::create_directories(incoming, ec);
    for (const Photo& photo : photos) {
      if (ec || !WriteWhole(incoming / photo.name, photo.bytes)) {
        fs::remove_all(incoming, ec);
        why = "the photos cannot be written to " + incoming.string();
        return false;
      }
    }
  }
  // This copy undoes the replacement in memory if saving fails. At that point the player's photo
  // folder has not been touched yet, so only the incoming folder has to go.
  const engine::PlayerPrefs::Entries before = prefs.All();
  prefs.ReplaceAll(entries);
  if (!prefs.Save()) {
    prefs.ReplaceAll(before);
    if (!dataDir.empty()) fs::remove_all(incoming, ec);
    why = "the stored settings cannot be written";
    return false;
  }
  if (dataDir.empty()) return true;
  // The store is in; the photo folder follows it, the old one set aside
  // until the new one stands in its place.
  if (fs::exists(folder, ec)) fs::rename(folder, outgoing, ec);
  if (!ec) fs::rename(incoming, folder, ec);
  if (ec) {
    why = "the photos cannot be put in place (" + ec.message() + ")";
    return false;
  }
  fs::remove_all(outgoing, ec);
  // An import without photos has just moved an empty folder into place; it is removed so that no
  // photo folder remains.
  if (photos.empty()) fs::remove_all(folder, ec);
  return true;
}

fs::path SaveFile::DocumentsFolder() {
  std::error_code ec;
  const char* home = std::getenv("HOME");
  auto expand = [&](std::string dir) -> fs::path {
    // "$HOME" is five characters long: with HOME=/home/me, "$HOME/Documents" becomes
    // "/home/me/Documents". Other text is returned unchanged.
    if (dir.starts_with("$HOME")) dir = std::string(home ? home : "") + dir.substr(5);
    return dir;
  };
  // A variable that names no existing directory is passed over, and the search goes on in
  // user-dirs.dirs.
  if (const char* documents = std::getenv("XDG_DOCUMENTS_DIR"); documents && *documents)
    if (fs::path dir = expand(documents); fs::is_directory(dir, ec)) return dir;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  fs::path dirs = config && *config ? fs::path(config) : home ? fs::path(home) / ".config" : fs::path();
  if (!dirs.empty()) {
    std::ifstream in(dirs / "user-dirs.dirs");
    for (std::string line; std::getline(in, line);) {
      const std::string prefix = "XDG_DOCUMENTS_DIR=\"";
      if (!line.starts_with(prefix) || line.back() != '"') continue;
      // For a line that is only the prefix, the opening quote passes as the closing one and the
      // count wraps to a huge number; substr then gives an empty string, which is no directory,
      // and the loop goes on.
      if (fs::path dir = expand(line.substr(prefix.size(), line.size() - prefix.size() - 1)); fs::is_directory(dir, ec))
        return dir;
    }
  }
  return home ? fs::path(home) : fs::path();
}
