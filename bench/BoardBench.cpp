// The board on the real scene: building a 10 x 10 board from an
// already-loaded 1080-pixel photograph, and one whole frame while all 100
// blocks slide, on the null backends and drawn by SDL's software renderer
// at 450 x 800 (the renderer a machine without a GPU device gets).
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/device/Device.h"
#include "engine/device/Platform.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/resources/Resources.h"
#include "puzzle/Board.h"
#include "puzzle/GameView.h"
#include "scene/GameScene.h"
#include "shell/TutorialPopUp.h"
#include "shell/ViewController.h"
#include "tests/support/EngineFixture.h"

namespace {

constexpr float kDt = 1.0f / 60;

struct GameOnNull {
  // software: drawn into a 450 x 800 picture by SDL's software renderer.
  explicit GameOnNull(bool software = false) : engine(Options(software)) {
    if (software) {
      auto* backend = static_cast<engine::SdlRenderBackend*>(&engine.Renderer());
      backend->LoadFonts(*engine.GetResources().PathOf("Fonts/NanumSquareRoundR"),
                         *engine.GetResources().PathOf("Fonts/NanumSquareRoundB"));
    }
    GameScene::Build(engine);
    // The game starts on the map; the board is on the game screen.
    engine::Scene& scene = engine.GetScene();
    if (auto* controller = scene.FindObjectOfType<ViewController>(true)) controller->ShowCategoryView(false);
    board = scene.FindObjectOfType<Board>(true);
    board->MakeBoard(10, 10, "France", 0);  // loads and keeps the photograph
    if (auto* view = scene.FindObjectOfType<GameView>(true)) view->ShowGameView();
    engine.Frame(kDt);
    // The first stage opens with the tutorial over it; the player has read it.
    if (auto* tutorial = scene.FindObjectOfType<TutorialPopUp>(true)) tutorial->GetGameObject().SetActive(false);
    engine.Frame(kDt);
  }
  ~GameOnNull() { engine::Statics::ResetAll(); }
  static engine::EngineOptions Options(bool software) {
    engine::Statics::ResetAll();
    engine::Log::SetEcho(false);
    engine::EngineOptions options;
    options.assets = testing_support::EngineFixture::AssetsDir();
    options.seed = 1;
    if (software) {
      const engine::Vec2 screen{450, 800};
      options.render = engine::SdlRenderBackend::Offscreen(int(screen.x), int(screen.y));
      options.platform = std::make_unique<engine::NullPlatform>(screen);
      auto device = std::make_unique<engine::Device>();
      device->ScreenSize(screen);
      options.device = std::move(device);
    }
    return options;
  }
  engine::Engine engine;
  Board* board = nullptr;
};

void BM_MakeBoard10x10(benchmark::State& state) {
  GameOnNull game;
  for (auto _ : state) {
    game.board->MakeBoard(10, 10, "France", 0);
    // The previous blocks go at the end of a frame, as in the game.
    state.PauseTiming();
    game.engine.Frame(kDt);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MakeBoard10x10)->Unit(benchmark::kMicrosecond);

void BM_FrameWith100BlocksSliding(benchmark::State& state) {
  // range 1: drawn by the software renderer at 450 x 800; 0: the null backends.
  GameOnNull game(state.range(0) == 1);
  Board& board = *game.board;
  int frame = 0;
  for (auto _ : state) {
    // A slide lasts 0.3 s; start the next round before this one ends so
    // that every measured frame has all 100 blocks on the move.
    if (frame++ % 15 == 0) {
      state.PauseTiming();
      for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
          Block* block = board.BlockAt(i, j);
          block->SetBlockState(Block::ANIMATING);
          block->BlockMoveTo(board.CellCentre(9 - i, 9 - j));
        }
      state.ResumeTiming();
    }
    game.engine.Frame(kDt);
  }
  if (auto* null = dynamic_cast<engine::NullRenderBackend*>(&game.engine.Renderer()))
    state.counters["commands"] = double(null->LastFrame().size());
}
BENCHMARK(BM_FrameWith100BlocksSliding)->ArgName("software450x800")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
