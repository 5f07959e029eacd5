// One engine frame of a busy scene: 1,000 active objects with one component
// each, 200 of them also under an endless ping-pong tween, on the null
// backends.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/tween/TweenEngine.h"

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
  for (int i = 0; i < 1000; ++i) {
    engine::GameObject* object = engine.GetScene().CreateObject("Object");
    object->AddComponent<Spinner>();
    if (i % 5 == 0) (void)engine.Tweens().Board().MoveLocal(object, {1, 2, 0}, 0.4f).PingPong(-1).Start();
  }
  engine.Frame(1.0f / 60);
  for (auto _ : state) engine.Frame(1.0f / 60);
  state.counters["tweens"] = static_cast<double>(engine.Tweens().Count());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
