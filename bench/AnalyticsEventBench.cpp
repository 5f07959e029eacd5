// What one analytics event costs the frame thread: the game's stage-clear
// event (its name formatted, one line to the custom-event service and one
// to the app-events SDK) and a single custom event, each formatted as a
// JSON line and handed to the writer thread. The lines go to a real
// analytics.jsonl in a temporary folder; the disk is the writer's business,
// so the figures hold no disk wait. Target: under 20 us an event.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <optional>
#include <string>

#include "analytics/CustomAnalytics.h"
#include "analytics/GlobalAnalyticManager.h"
#include "engine/Engine.h"
#include "engine/sdk/AnalyticsLog.h"
#include "engine/sdk/SdkServices.h"
#include "tests/support/EngineFixture.h"

namespace {

// An engine on the null backends whose data folder is a fresh temporary one.
class AnalyticsEngine {
 public:
  AnalyticsEngine()
      : folder_(std::filesystem::temp_directory_path() / ("globelle-analytics-bench-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    engine::EngineOptions options;
    options.assets = testing_support::EngineFixture::TestDataDir() / "assets";
    options.dataDir = folder_;
    engine_.emplace(std::move(options));
    GlobalAnalyticManager::Init();
  }
  ~AnalyticsEngine() {
    GlobalAnalyticManager::ResetForTests();
    engine_.reset();
    std::filesystem::remove_all(folder_);
  }
  // Waits for the writer after the timed loop, so that the next run starts even.
  void Drain() { engine_->Sdk().Analytics().Flush(); }

 private:
  std::filesystem::path folder_;
  std::optional<engine::Engine> engine_;
};

void BM_StageClearEvent(benchmark::State& state) {
  AnalyticsEngine engine;
  int32_t stage = 0;
  for (auto _ : state) GlobalAnalyticManager::ClearRegion("NorthAmerica", stage++ % 30);
  engine.Drain();
}
BENCHMARK(BM_StageClearEvent)->Unit(benchmark::kMicrosecond);

void BM_CustomEvent(benchmark::State& state) {
  AnalyticsEngine engine;
  for (auto _ : state) CustomAnalytics::WriteCustom("selectregion", "name", "NorthAmerica");
  engine.Drain();
}
BENCHMARK(BM_CustomEvent)->Unit(benchmark::kMicrosecond);

}  // namespace
