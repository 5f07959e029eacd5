// Sends a frame to the backend without drawing what cannot show or what has
// not changed. Drawing starts at the last command that paints the whole
// screen opaque (the map's sea), so the backdrop and the camera's shadow
// pass under it are not drawn. The still run after it (the map's tiles,
// coast and markers at rest) is composed once into the backend's layer, a
// margin larger than the screen on every side, and shown from there for as
// long as the frames begin with the same commands, or with the same ones
// all moved alike by less than the margin (the title's slowly drifting
// map); only what moves on its own is drawn over it each frame. Anything
// else different in that run (a zoom, a picture coming into view, a marker
// changed, a picture's new pixels) composes it again, so the layer never
// shows a stale map.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Vector.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class LayerCache {
 public:
  // A still run shorter than this is drawn directly: a layer would cost a
  // full-screen copy to save almost nothing.
  static constexpr size_t kMinRun = 4;
  // A still run longer than the layer for this many frames in a row is
  // composed again, so that a layer cut short by a passing change grows back.
  static constexpr int kGrowAfterFrames = 30;
  // A layer not shown for this many frames is let go of.
  static constexpr int kDropAfterFrames = 600;
  // The layer's margin beyond each edge of the screen, as a share of the
  // screen's longer side: how far the map may drift before it is composed
  // again, at the cost of that much more memory.
  static constexpr float kMargin = 0.1f;

  // Draws and presents the frame; `previous` is the frame presented before.
  // A repaint composes the layer again: the window lost what it showed, and
  // a GPU that lost its render targets lost the layer with them.
  void Replay(const DrawList& frame, const DrawList& previous, Vec2 screen, RenderBackend& backend,
              bool repaint = false);
  // How many of the frame's commands the layer holds; 0 when there is none.
  size_t LayerLength() const { return hasLayer_ ? layer_.CommandCount() : 0; }
  // Whether the last frame drawn showed the layer.
  bool Showed() const { return showed_; }
  // How many times a layer was composed.
  uint64_t Compositions() const { return compositions_; }

 private:
  bool Compose(const DrawList& frame, size_t from, size_t count, Vec2 screen, RenderBackend& backend);

  DrawList layer_;  // the commands the backend's layer holds, where they were then
  Vec2 layerScreen_;
  float margin_ = 0;  // whole pixels
  bool hasLayer_ = false;
  bool showed_ = false;
  int longer_ = 0;  // frames in a row whose still run outgrew the layer
  int unused_ = 0;  // frames in a row that did not show the layer
  uint64_t compositions_ = 0;
};

}  // namespace engine
