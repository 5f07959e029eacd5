// The board on the real scene and the null backends: building a 10 x 10
// board from an already-loaded 1080-pixel photograph, and one whole frame
// while all 100 blocks slide.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "puzzle/Board.h"
#include "scene/GameScene.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameStatics.h"

namespace {

constexpr float kDt = 1.0f / 60;

struct GameOnNull {
  GameOnNull() : engine(Options()) {
    GameScene::Build(engine);
    board = engine.GetScene().FindObjectOfType<Board>(true);
    board->MakeBoard(10, 10, "France", 0);  // loads and keeps the photograph
    engine.Frame(kDt);
  }
  ~GameOnNull() { testing_support::ResetGameStatics(); }
  static engine::EngineOptions Options() {
    testing_support::ResetGameStatics();
    engine::Log::SetEcho(false);
    engine::EngineOptions options;
    options.assets = testing_support::EngineFixture::AssetsDir();
    options.seed = 1;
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
  GameOnNull game;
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
}
BENCHMARK(BM_FrameWith100BlocksSliding)->Unit(benchmark::kMicrosecond);

}  // namespace
