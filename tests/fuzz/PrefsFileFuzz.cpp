// The stored-settings file on any bytes: it loads, or it is kept aside and
// the facility starts empty; whatever loaded saves and loads back the same.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {
std::map<std::string, engine::PlayerPrefs::Value> Entries(const engine::PlayerPrefs& prefs) {
  std::map<std::string, engine::PlayerPrefs::Value> out;
  prefs.ForEach([&](const std::string& key, const engine::PlayerPrefs::Value& value) { out[key] = value; });
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetEcho(false);
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("globelle-prefs-fuzz-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "prefs.json";
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::PlayerPrefs prefs(file);
  auto loaded = Entries(prefs);
  // An unreadable file is never lost: it is kept under another name.
  if (loaded.empty() && !std::filesystem::exists(file) && !std::filesystem::exists(dir / "prefs.json.corrupt-1"))
    std::abort();
  if (!prefs.Save()) std::abort();
  engine::PlayerPrefs again(file);
  if (Entries(again) != loaded) std::abort();
  return 0;
}
