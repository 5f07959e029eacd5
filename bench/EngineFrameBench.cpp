// One engine frame of a busy scene: 1,000 active objects with one component
// each, on the null backends.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"

namespace {

struct Spinner : engine::Component {
  void Update() override {
    auto& t = GetTransform();
    t.LocalRotation(t.LocalRotation() + 1.0f);
  }
};

void BM_EngineFrame(benchmark::State& state) {
  engine::EngineOptions options;
  options.assets = "";
  engine::Engine engine(std::move(options));
  for (int i = 0; i < 1000; ++i) engine.GetScene().CreateObject("Object")->AddComponent<Spinner>();
  engine.Frame(1.0f / 60);
  for (auto _ : state) engine.Frame(1.0f / 60);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
