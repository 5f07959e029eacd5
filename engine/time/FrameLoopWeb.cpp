// FrameLoop in the browser: one step per animation frame of the page.
#include <emscripten/emscripten.h>

#include <memory>

#include "engine/time/FrameLoop.h"

namespace engine {

namespace {

struct Loop {
  FrameLoop::Step step;
  std::function<void()> finish;
};

void Tick(void* arg) {
  auto* loop = static_cast<Loop*>(arg);
  if (loop->step()) return;
  emscripten_cancel_main_loop();
  std::unique_ptr<Loop> ended(loop);
  if (ended->finish) ended->finish();
}

}  // namespace

void FrameLoop::Run(Step step, std::function<void()> finish, Pace /*pace*/) {
  // 0 frames a second: the browser's requestAnimationFrame sets the pace.
  // The last argument lets Run return rather than unwind its caller: the
  // game may start from a callback of the browser (its storage answering),
  // where the unwinding would surface as an uncaught exception.
  emscripten_set_main_loop_arg(&Tick, new Loop{std::move(step), std::move(finish)}, 0, 0);
}

}  // namespace engine
