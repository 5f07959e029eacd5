// Memory over a session: 20 stages of different photographs played one
// after the other in one engine, drawn by SDL's software renderer at
// 450 x 800 as on a machine without a GPU device, each board built, shown
// for two seconds of frames, then replaced by the next. Reports the resident memory
// after the last one (counter rss_mb_after_20_stages) beside the one after
// the first. Target: under 80 MB.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/device/Device.h"
#include "engine/device/Platform.h"
#include "engine/device/ResidentMemory.h"
#include "engine/render/SdlRenderBackend.h"
#include "puzzle/Board.h"
#include "records/RegionClearStageData.h"
#include "scene/GameScene.h"
#include "shell/ViewController.h"
#include "tests/support/EngineFixture.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kStages = 20;

// Stages of every region in turn, each its own photograph.
std::vector<std::pair<std::string, int>> Stages() {
  std::vector<std::pair<std::string, int>> stages;
  for (const char* region : {"France", "Germany", "India", "Africa", "Europe", "Asia"})
    for (int stage = 1; stage <= 4; ++stage) stages.emplace_back(region, stage);
  stages.resize(kStages);
  return stages;
}

void BM_TwentyStagesInOneSession(benchmark::State& state) {
  double afterFirst = 0, afterAll = 0;
  for (auto _ : state) {
    engine::Statics::ResetAll();
    engine::Log::SetEcho(false);
    engine::EngineOptions options;
    options.assets = testing_support::EngineFixture::AssetsDir();
    options.seed = 1;
    const engine::Vec2 screen{450, 800};
    options.render = engine::SdlRenderBackend::Offscreen(int(screen.x), int(screen.y));
    options.platform = std::make_unique<engine::NullPlatform>(screen);
    auto device = std::make_unique<engine::Device>();
    device->ScreenSize(screen);
    options.device = std::move(device);
    {
      engine::Engine engine(std::move(options));
      GameScene::Build(engine);
      Board* board = engine.GetScene().FindObjectOfType<Board>(true);
      // A player plays with the map put away; left showing, its drifting
      // title would bring tile after tile into view and count them here.
      engine.GetScene().FindObjectOfType<ViewController>(true)->ShowCategoryView(false);
      for (const auto& [region, stage] : Stages()) {
        engine::Vec2 grid = RegionClearStageData::GetRegionStageColumnRowCount(region, stage);
        board->MakeBoard(int(grid.x), int(grid.y), region, stage - 1);
        for (int frame = 0; frame < 120; ++frame) engine.Frame(kDt);
        if (afterFirst == 0) afterFirst = engine::ResidentMemory::Megabytes();
      }
      afterAll = engine::ResidentMemory::Megabytes();
    }
    engine::Statics::ResetAll();
  }
  state.counters["rss_mb_after_first_stage"] = afterFirst;
  state.counters["rss_mb_after_20_stages"] = afterAll;
}
BENCHMARK(BM_TwentyStagesInOneSession)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
