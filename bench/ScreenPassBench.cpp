// The camera's full-screen pass on the offscreen software renderer (the
// renderer of a machine without a GPU): one frame's pixels through the
// shadow shader, at the two desktop window sizes, half of the picture dark.
// The last argument is 0 for the same frame without the pass, 1 with it.
#include <benchmark/benchmark.h>

#include "engine/render/SdlRenderBackend.h"

namespace {

using namespace engine;

void BM_ShadowThresholdPass(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  auto backend = SdlRenderBackend::Offscreen(width, height);
  ScreenPass pass;
  pass.threshold = 0.12f;
  pass.color = Color(0.04f, 0.16f, 0.28f, 0.35f);
  FillDraw half;
  half.rect = Rect(0, 0, float(width) / 2, float(height));
  half.color = Color(0.05f, 0.05f, 0.05f, 1);
  for (auto _ : state) {
    backend->BeginFrame(Color::White());
    backend->Draw(half);
    if (state.range(2)) backend->Draw(pass);
    backend->EndFrame();
  }
  state.counters["pixels"] = double(width) * height;
}
BENCHMARK(BM_ShadowThresholdPass)
    ->Args({450, 800, 0})
    ->Args({450, 800, 1})
    ->Args({1280, 800, 0})
    ->Args({1280, 800, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
