// The camera's full-screen pass on the software renderer (the renderer of a
// machine without a GPU): one frame's pixels through the shadow shader, at
// the desktop window sizes, half of the picture dark. The third argument is
// 0 for the same frame without the pass, 1 with it; the fourth 1 draws into
// a window (SDL's display-less driver), whose pass reads the frame back.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/device/SdlPlatform.h"
#include "engine/render/SdlRenderBackend.h"

namespace {

using namespace engine;

void BM_ShadowThresholdPass(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  std::unique_ptr<SdlPlatform> platform;
  if (state.range(3)) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    platform = SdlPlatform::OpenWindow("bench", width, height, false);
    unsetenv("SDL_VIDEODRIVER");
  }
  auto backend = platform ? SdlRenderBackend::ForWindow(platform->Window(), RendererChoice::Software)
                          : SdlRenderBackend::Offscreen(width, height);
  if (!backend) {
    state.SkipWithError("no renderer");
    return;
  }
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
    ->Args({450, 800, 0, 0})
    ->Args({450, 800, 1, 0})
    ->Args({1280, 800, 0, 0})
    ->Args({1280, 800, 1, 0})
    ->Args({1920, 1080, 0, 1})
    ->Args({1920, 1080, 1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
