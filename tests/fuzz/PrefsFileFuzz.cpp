// The stored-settings file on any bytes. In memory, every input: it reads
// as the format or it does not, and whatever reads writes and reads back the
// same, floats bit for bit (a NaN included). On the disk, the first inputs
// of a run (the seed corpus, which both the suite's driver and libFuzzer run
// first): the file loads as it reads in memory, an unreadable one is kept
// aside, never lost, and a save loads back the same.
#include <unistd.h>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

using engine::PlayerPrefs;

// Inputs of a run that also take the disk round trip.
constexpr int kDiskInputs = 64;

bool Same(const PlayerPrefs::Entries& a, const PlayerPrefs::Entries& b) {
  if (a.size() != b.size()) return false;
  for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
    if (x->first != y->first || x->second.index() != y->second.index()) return false;
    if (const float* f = std::get_if<float>(&x->second)) {
      if (std::bit_cast<uint32_t>(*f) != std::bit_cast<uint32_t>(std::get<float>(y->second))) return false;
    } else if (x->second != y->second) {
      return false;
    }
  }
  return true;
}

PlayerPrefs::Entries Loaded(const PlayerPrefs& prefs) {
  PlayerPrefs::Entries out;
  prefs.ForEach([&](const std::string& key, const PlayerPrefs::Value& value) { out[key] = value; });
  return out;
}

void DiskRoundTrip(std::string_view bytes, bool reads, const PlayerPrefs::Entries& entries) {
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("globelle-prefs-fuzz-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "prefs.json";
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  PlayerPrefs prefs(file);
  if (!Same(Loaded(prefs), reads ? entries : PlayerPrefs::Entries{})) std::abort();
  if (!reads && !std::filesystem::exists(dir / "prefs.json.corrupt-1")) std::abort();
  if (!prefs.Save()) std::abort();
  PlayerPrefs again(file);
  if (!Same(Loaded(again), Loaded(prefs))) std::abort();
  std::filesystem::remove_all(dir);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetEcho(false);
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  PlayerPrefs::Entries entries;
  std::vector<std::string> dropped;
  std::string why;
  const bool reads = PlayerPrefs::FromBytes(bytes, entries, dropped, why);
  if (reads != why.empty()) std::abort();
  if (reads) {
    PlayerPrefs::Entries again;
    if (!PlayerPrefs::FromBytes(PlayerPrefs::ToBytes(entries), again, dropped, why) || !dropped.empty() ||
        !Same(again, entries))
      std::abort();
  }
  static int calls = 0;
  if (calls++ < kDiskInputs) DiskRoundTrip(bytes, reads, entries);
  return 0;
}
