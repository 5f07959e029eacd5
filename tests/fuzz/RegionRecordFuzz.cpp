// The stored region record on any text: loading it never crashes, and once
// loaded, writing the records and loading them again changes nothing.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "records/RegionClearStageData.h"
#include "records/SmartPrefs.h"

namespace {
engine::Engine& FuzzEngine() {
  static std::unique_ptr<engine::Engine> engine = [] {
    engine::Log::SetEcho(false);
    engine::EngineOptions options;
    options.assets = "";
    return std::make_unique<engine::Engine>(std::move(options));
  }();
  return *engine;
}

std::string StoredText() { return SmartPrefs::GetString(RegionClearStageData::SaveKey, "EMPTY"); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEngine();
  engine::Statics::ResetAll();
  SmartPrefs::SetString(RegionClearStageData::SaveKey, std::string(reinterpret_cast<const char*>(data), size));
  try {
    RegionClearStageData::LoadDatas();
  } catch (const std::exception&) {
    // A damaged text is reported; what parsed before the fault is kept.
  }
  RegionClearStageData::SaveDataToDisk();
  std::string first = StoredText();
  RegionClearStageData::LoadDatas();
  RegionClearStageData::SaveDataToDisk();
  if (StoredText() != first) std::abort();  // the record does not round-trip
  return 0;
}
