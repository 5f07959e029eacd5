// Opening a stage list of 30 stages with their photographs: the frame that
// builds the list (records, 30 cells, their pictures decoded) and the
// resident memory of the whole program while it shows. Run on a copy of the
// packaged content (hard links) with a region "Journey" of 30 stages made
// from the shipped photographs; once with the cells' small copies
// (Pictures/<Region>/Cells, what the game ships) and once without them, when
// every cell decodes its whole photograph.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/device/ResidentMemory.h"
#include "engine/resources/Resources.h"
#include "records/RegionClearStageData.h"
#include "scene/GameScene.h"
#include "shell/ViewController.h"
#include "tests/support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kStages = 30;
constexpr const char* kRegion = "Journey";

// The packaged content plus the 30-stage region, with or without the cells' small copies.
fs::path MakeContent(bool cellPictures) {
  fs::path assets = testing_support::EngineFixture::AssetsDir();
  fs::path copy = fs::temp_directory_path() /
                  ("globelle-stagelist-" + std::to_string(::getpid()) + (cellPictures ? "-cells" : "-photos"));
  fs::remove_all(copy);
  fs::create_directories(copy);
  for (const auto& entry : fs::recursive_directory_iterator(assets)) {
    fs::path target = copy / fs::relative(entry.path(), assets);
    if (entry.is_directory())
      fs::create_directories(target);
    else
      fs::create_hard_link(entry.path(), target);
  }
  std::vector<fs::path> photos;
  for (const auto& entry : fs::recursive_directory_iterator(assets / "Pictures"))
    if (entry.is_regular_file() && entry.path().parent_path().filename() != "Cells") photos.push_back(entry.path());
  std::sort(photos.begin(), photos.end());
  fs::create_directories(copy / "Pictures" / kRegion / "Cells");
  std::ofstream table(copy / "Csv" / "journey.csv");
  table << "StageNum,StageType,Column,Row,ExceptCount\n";
  for (int n = 1; n <= kStages; ++n) {
    table << n << ",0,4,4,2\n";
    char name[32];
    std::snprintf(name, sizeof name, "%s_%03d.jpg", kRegion, n);
    const fs::path& photo = photos[static_cast<size_t>(n - 1) % photos.size()];
    fs::create_hard_link(photo, copy / "Pictures" / kRegion / name);
    if (cellPictures)
      fs::create_hard_link(photo.parent_path() / "Cells" / photo.filename(),
                           copy / "Pictures" / kRegion / "Cells" / name);
  }
  if (!cellPictures)
    for (const auto& region : fs::directory_iterator(copy / "Pictures")) fs::remove_all(region.path() / "Cells");
  return copy;
}

void OpenStageList(benchmark::State& state, bool cellPictures) {
  fs::path content = MakeContent(cellPictures);
  {
    engine::Statics::ResetAll();
    engine::Log::SetEcho(false);
    engine::EngineOptions options;
    options.assets = content;
    options.seed = 1;
    engine::Engine engine(std::move(options));
    GameScene::Build(engine);
    engine.Frame(kDt);
    auto* controller = engine.GetScene().FindObjectOfType<ViewController>();
    RegionClearStageData::GetCategoryStageTotalCount(kRegion);  // the region's record
    double resident = 0;
    for (auto _ : state) {
      controller->ShowCategoryView(false);
      controller->ShowStageView(true);
      controller->MakeStageCellList(kRegion, kStages);
      engine.Frame(kDt);
      state.PauseTiming();
      resident = std::max(resident, engine::ResidentMemory::Megabytes());
      // Another list replaces it and its pictures leave the cache, so the next opening decodes them again.
      controller->MakeStageCellList("France", 10);
      engine.Frame(kDt);
      engine.GetResources().UnloadUnused();
      state.ResumeTiming();
    }
    state.counters["resident_MB"] = resident;
  }
  engine::Statics::ResetAll();
  fs::remove_all(content);
}

void BM_OpenStageList30WithCellPictures(benchmark::State& state) { OpenStageList(state, true); }
void BM_OpenStageList30WithWholePhotographs(benchmark::State& state) { OpenStageList(state, false); }

BENCHMARK(BM_OpenStageList30WithCellPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenStageList30WithWholePhotographs)->Unit(benchmark::kMillisecond);

}  // namespace
