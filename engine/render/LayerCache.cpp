#include "engine/render/LayerCache.h"

namespace engine {

void LayerCache::Replay(const DrawList& frame, const DrawList& previous, Vec2 screen, RenderBackend& backend) {
  backend.BeginFrame(frame.ClearColor());
  const size_t start = frame.LastCover(screen);
  size_t drawn = start;  // the commands before this one are on the screen
  if (frame.Covers(start, screen)) {
    const size_t kept = LayerLength();
    const bool matches = kept > 0 && layerScreen_ == screen && frame.StillRun(start, layer_, 0) == kept;
    const size_t before = previous.LastCover(screen);
    const size_t run = previous.Covers(before, screen) ? frame.StillRun(start, previous, before) : 0;
    longer_ = matches && run > kept ? longer_ + 1 : 0;
    if (matches && longer_ < kGrowAfterFrames) {
      drawn = start + kept;
    } else if (run >= kMinRun && Compose(frame, start, run, screen, backend)) {
      drawn = start + run;
    }
  }
  if (drawn > start) {
    backend.ShowLayer();
    unused_ = 0;
  } else if (hasLayer_ && ++unused_ >= kDropAfterFrames) {
    backend.DropLayer();
    hasLayer_ = false;
  }
  frame.Replay(backend, drawn, frame.CommandCount());
  backend.EndFrame();
}

bool LayerCache::Compose(const DrawList& frame, size_t from, size_t count, Vec2 screen, RenderBackend& backend) {
  hasLayer_ = false;
  if (!backend.BeginLayer()) return false;
  frame.Replay(backend, from, from + count);
  backend.EndLayer();
  layer_.BeginFrame(frame.ClearColor());
  frame.Replay(layer_, from, from + count);
  layerScreen_ = screen;
  hasLayer_ = true;
  longer_ = 0;
  ++compositions_;
  return true;
}

}  // namespace engine
