// A house-ad list answer on any text: a text that is not JSON fails to
// parse, anything else is read without a crash, a game already tapped is
// never offered, and the ad on display is one of those offered.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "ads/VeltoADManager.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "web/JsonReader.h"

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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Engine& engine = FuzzEngine();
  engine::Json answer;
  try {
    answer = JsonReader::GetJsonData(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const engine::Json::exception&) {
    return 0;  // "invalid json: ..." to the caller
  }
  // Without GIF and video players nothing is fetched: only the list is read.
  static VeltoADManager* ad = [&engine] {
    engine::Statics::ResetAll();
    engine.Prefs().SetInt("veltoadcount", 10);
    engine.Prefs().SetInt("veltoadclick", 2);
    engine.Prefs().SetString("veltod_0", "lumen");
    engine.Prefs().SetString("veltod_1", "1");
    auto* manager = engine.GetScene().CreateObject("HouseAd")->AddComponent<VeltoADManager>();
    engine.Frame(0.02f);
    return manager;
  }();
  ad->OnListReceived(answer);
  for (const VeltoAd& offered : ad->AdList())
    if (offered.gameCode == "lumen" || offered.gameCode == "1") std::abort();  // a tapped game offered again
  if (!ad->AdList().empty() &&
      (ad->NowViewAdIndex() < 0 || ad->NowViewAdIndex() >= static_cast<int>(ad->AdList().size())))
    std::abort();  // the ad on display is not in the list
  return 0;
}
