// One frame of the map screen after the start tap, on the null backends,
// with everything on it moving: every region marker wiggling or hopping,
// every cloud and wave, the whale crossing and spouting, and the tiles in
// view checked. Target: under 0.3 ms.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/core/Statics.h"
#include "scene/GameScene.h"
#include "tests/support/EngineFixture.h"
#include "worldmap/CategoryView.h"
#include "worldmap/EarthMapControl.h"
#include "worldmap/EarthMapTiles.h"
#include "worldmap/MapRegion.h"
#include "worldmap/Wave.h"
#include "worldmap/Whale.h"

namespace {

void BM_MapFrame(benchmark::State& state) {
  engine::Statics::ResetAll();
  engine::EngineOptions options;
  options.assets = testing_support::EngineFixture::AssetsDir();
  options.seed = 7;
  engine::Engine engine(std::move(options));
  GameScene::Build(engine);
  engine.Frame(1.0f / 60);
  auto* view = engine.GetScene().FindObjectOfType<CategoryView>();
  view->OnClickTapToStartButton();
  for (int i = 0; i < 40; ++i) engine.Frame(1.0f / 60);
  auto markers = view->RegionCells();
  markers.front()->PlayRegionTravelingAnimation();
  for (engine::GameObject* wave : [&] {
         std::vector<engine::GameObject*> all;
         for (Wave* w : engine.GetScene().FindObjectsOfType<Wave>(true)) all.push_back(&w->GetGameObject());
         return all;
       }())
    wave->SetActive(true);
  auto* whale = engine.GetScene().FindObjectOfType<Whale>();
  for (auto _ : state) {
    state.PauseTiming();
    // Whatever has come to rest sets off again, so every frame moves them all.
    for (size_t i = 1; i < markers.size(); ++i)
      if (markers[i]->RegionState() == MapRegion::STOP) markers[i]->RegionFirstTravelShakeAnimation();
    if (whale->AnimationState() != Whale::LEFTMOVING && whale->AnimationState() != Whale::RIGHTMOVING)
      whale->PlayNextCrossing();
    state.ResumeTiming();
    engine.Frame(1.0f / 60);
  }
  state.counters["markers"] = static_cast<double>(markers.size());
  state.counters["tiles_shown"] = engine.GetScene().FindObjectOfType<EarthMapTiles>()->ShownCount();
  engine::Statics::ResetAll();
}
BENCHMARK(BM_MapFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
