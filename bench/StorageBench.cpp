// The stored-data paths the game takes most: a checked read and a checked
// write of one setting, and the region record of a full world map (30
// regions of 30 stages) written and read back whole, as every progress
// change and every start of the map does.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Engine.h"
#include "records/RegionClearStageData.h"
#include "records/SmartPrefs.h"
#include "tests/support/EngineFixture.h"

namespace {

// An engine on the null backends whose stored settings stay in memory.
engine::EngineOptions Options() {
  engine::EngineOptions options;
  options.assets = testing_support::EngineFixture::TestDataDir() / "assets";
  return options;
}

// 30 regions of 30 stages in every state, as a player deep into the game has.
std::string FullWorldRecord() {
  std::string text;
  for (int region = 1; region <= 30; ++region) {
    if (region > 1) text += ';';
    text += "Region" + std::to_string(region) + "=30/" + std::to_string(region % 5) + ":";
    for (int stage = 1; stage <= 30; ++stage) {
      if (stage > 1) text += ',';
      text += std::to_string(stage) + "/4/5/3/" + std::to_string(stage % 7 == 0 ? 1 : 0) + "/" +
              std::to_string(stage % 4) + "/" + std::to_string(stage % 3 - 1);
    }
  }
  return text;
}

void BM_SmartPrefsGetInt(benchmark::State& state) {
  engine::Engine engine(Options());
  SmartPrefs::SetInt("HintItem", 3);
  for (auto _ : state) benchmark::DoNotOptimize(SmartPrefs::GetInt("HintItem", 0));
}
BENCHMARK(BM_SmartPrefsGetInt);

void BM_SmartPrefsSetInt(benchmark::State& state) {
  engine::Engine engine(Options());
  int32_t value = 0;
  for (auto _ : state) SmartPrefs::SetInt("TotalScore", value += 10);
}
BENCHMARK(BM_SmartPrefsSetInt);

void BM_RegionMapWrite(benchmark::State& state) {
  engine::Engine engine(Options());
  SmartPrefs::SetString(RegionClearStageData::SaveKey, FullWorldRecord());
  RegionClearStageData::LoadDatas();
  for (auto _ : state) RegionClearStageData::SaveDataToDisk();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(FullWorldRecord().size()));
}
BENCHMARK(BM_RegionMapWrite)->Unit(benchmark::kMicrosecond);

void BM_RegionMapParse(benchmark::State& state) {
  engine::Engine engine(Options());
  SmartPrefs::SetString(RegionClearStageData::SaveKey, FullWorldRecord());
  for (auto _ : state) RegionClearStageData::LoadDatas();
  if (RegionClearStageData::GetRegionSaveData("Region30").StagePlayDatas().size() != 30)
    state.SkipWithError("the record did not read back whole");
}
BENCHMARK(BM_RegionMapParse)->Unit(benchmark::kMicrosecond);

}  // namespace
