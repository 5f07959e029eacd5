/*
 * Splits a frame at its last full cover into a still run, shown from the backend's layer, and the
 * commands after it, drawn directly. Replay measures the run against layer_ and against the
 * previous frame, then shows the layer as it is, has Compose make a new one, or draws everything
 * from the cover on.
 */
#include "engine/render/LayerCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

void LayerCache::Replay(const DrawList& frame, const DrawList& previous, Vec2 screen, RenderBackend& backend,
                        bool repaint) {
  if (repaint) hasLayer_ = false;
  const size_t start = frame.LastCover(screen);
  backend.Prepare(frame, start);
  backend.BeginFrame(frame.ClearColor());
  size_t drawn = start;  // the commands before this one are on the screen
  Vec2 at;               // where the layer's content is now, against where it was composed
  if (frame.Covers(start, screen)) {
    const size_t kept = LayerLength();
    Vec2 moved;
    // The layer serves only if every command in it recurs, shifted by at most the margin: a 1920 x
    // 1080 screen has a margin of 192 pixels, so a shift of 200 fails.
    const bool matches = kept > 0 && layerScreen_ == screen && frame.MovedRun(start, layer_, 0, moved) == kept &&
                         std::fabs(moved.x) <= margin_ && std::fabs(moved.y) <= margin_;
    const size_t before = previous.LastCover(screen);
    Vec2 step;
    const size_t run = previous.Covers(before, screen) ? frame.MovedRun(start, previous, before, step) : 0;
    longer_ = matches && run > kept ? longer_ + 1 : 0;
    if (matches && longer_ < kGrowAfterFrames) {
      drawn = start + kept;
      at = moved;
    } else if (run >= kMinRun && Compose(frame, start, run, screen, backend)) {
      drawn = start + run;
    }
  }
  showed_ = drawn > start;
  if (showed_) {
    backend.ShowLayer(at - Vec2{margin_, margin_});
    unused_ = 0;
  } else if (hasLayer_ && ++unused_ >= kDropAfterFrames) {
    backend.DropLayer();
    hasLayer_ = false;
  }
  frame.Replay(backend, drawn, frame.CommandCount());
  backend.EndFrame();
}

bool LayerCache::Compose(const DrawList& frame, size_t from, size_t count, Vec2 screen, RenderBackend& backend) {
  // Cleared first, so a refused BeginLayer leaves no layer to match against.
  hasLayer_ = false;
  const float margin = std::round(std::max(screen.x, screen.y) * kMargin);
  const int width = static_cast<int>(std::ceil(screen.x)) + 2 * static_cast<int>(margin);
  const int height = static_cast<int>(std::ceil(screen.y)) + 2 * static_cast<int>(margin);
  if (!backend.BeginLayer(width, height)) return false;
  // The cover, over the whole layer; the rest where it is on the screen.
  FillDraw cover = frame.FillAt(from);
  // Stretched over the margin too, or a drifting layer would bring unpainted edges into view.
  cover.rect = Rect(0, 0, float(width), float(height));
  cover.clipped = false;
  backend.Draw(cover);
  frame.Replay(backend, from + 1, from + count, {margin, margin});
  backend.EndLayer();
  layer_.BeginFrame(frame.ClearColor());
  // Recorded without the margin's offset, because later frames are compared in screen positions.
  frame.Replay(layer_, from, from + count);
  layerScreen_ = screen;
  margin_ = margin;
  hasLayer_ = true;
  longer_ = 0;
  ++compositions_;
  return true;
}

}  // namespace engine
