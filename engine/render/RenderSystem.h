// Draws one frame: the world layer (every active, enabled SpriteRenderer and
// LineRenderer, by sorting order and, within one order, in hierarchy order,
// through the main camera; a LayerRoot's object and all below it are left to
// their draw layer), the camera's full-screen passes over it, then the draw
// layers in the order they were added (the engine adds the UI's, CanvasPass).
// Pictures that end up off the screen or outside their clip are not sent.
// The lists it sorts are kept from frame to frame, so a steady scene draws
// without allocating. A frame whose commands equal those of the last one
// presented is not sent to the backend unless the window needs a repaint:
// the screen already shows it. One that is sent goes through a LayerCache,
// which leaves out what is covered and keeps the still part in a layer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawLayer.h"
#include "engine/render/DrawList.h"
#include "engine/render/LayerCache.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;
class GameObject;
class LineRenderer;
class Renderer;
class Scene;
class SpriteRenderer;

class RenderSystem {
 public:
  RenderSystem(Scene& scene, Camera& camera) : scene_(scene), camera_(camera) {}

  // Draws and presents the frame; false when it was the same as the last
  // one presented and no repaint was asked for, so nothing was sent.
  bool Draw(RenderBackend& backend, bool repaint = false);
  // Draws the layer after the world in every frame from now on; it must
  // outlive the renderer.
  void AddLayer(DrawLayer* layer) { layers_.push_back(layer); }

  // Fills a sprite command's centre, size (negative: mirrored) and angle
  // from the mapping of the unit square (-0.5..0.5) to screen pixels; false
  // when the square collapses to nothing.
  static bool PlaceQuad(const Affine& unitToScreen, SpriteDraw& out);
  // The unit square mapped onto a rectangle of local space.
  static Affine UnitTo(const Rect& local);
  // False when the box is off a screen of that size or outside the clip.
  static bool Visible(const Rect& box, bool clipped, const Rect& clip, Vec2 screen);
  const LayerCache& Cache() const { return cache_; }

 private:
  struct WorldItem {
    int order;
    uint32_t sequence;
    Renderer* renderer;
    Affine world;
  };

  void CollectWorld(GameObject& object, const Affine& parentWorld);
  void DrawSprite(const SpriteRenderer& sprite, const Affine& world, RenderBackend& backend);
  void DrawLine(const LineRenderer& line, RenderBackend& backend);

  Scene& scene_;
  Camera& camera_;
  Affine worldToScreen_;
  std::vector<WorldItem> items_;
  std::vector<DrawLayer*> layers_;
  SpriteDraw sprite_;
  LineDraw line_;
  DrawList frame_;      // being built
  DrawList presented_;  // what the screen shows
  bool hasPresented_ = false;
  LayerCache cache_;
};

}  // namespace engine
