// Draws one frame: the world layer (every active, enabled SpriteRenderer and
// LineRenderer, by sorting order and, within one order, in hierarchy order,
// through the main camera), the camera's full-screen passes over it, then
// the UI layer (every canvas in hierarchy
// order, its Images and Texts depth-first, clipped by their RectMasks).
// Pictures that end up off the screen or outside their clip are not sent.
// The lists it sorts are kept from frame to frame, so a steady scene draws
// without allocating. A frame whose commands equal those of the last one
// presented is not sent to the backend unless the window needs a repaint:
// the screen already shows it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Canvas.h"

namespace engine {

class Camera;
class GameObject;
class Image;
class LineRenderer;
class Renderer;
class Scene;
class SpriteRenderer;
class Text;

class RenderSystem {
 public:
  RenderSystem(Scene& scene, Camera& camera) : scene_(scene), camera_(camera) {}

  // Draws and presents the frame; false when it was the same as the last
  // one presented and no repaint was asked for, so nothing was sent.
  bool Draw(RenderBackend& backend, bool repaint = false);

  // Fills a sprite command's centre, size (negative: mirrored) and angle
  // from the mapping of the unit square (-0.5..0.5) to screen pixels; false
  // when the square collapses to nothing.
  static bool PlaceQuad(const Affine& unitToScreen, SpriteDraw& out);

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
  void DrawUi(const Canvas::Node& node, RenderBackend& backend);
  void DrawImage(const Image& image, const Canvas::Node& node, RenderBackend& backend);
  void DrawText(const Text& text, const Canvas::Node& node, RenderBackend& backend);
  // False when the box is off the screen or outside the clip.
  bool Visible(const Rect& box, bool clipped, const Rect& clip) const;

  Scene& scene_;
  Camera& camera_;
  Affine worldToScreen_;
  std::vector<WorldItem> items_;
  std::vector<Canvas*> canvases_;
  SpriteDraw sprite_;
  TextDraw text_;
  LineDraw line_;
  FillDraw fill_;
  DrawList frame_;      // being built
  DrawList presented_;  // what the screen shows
  bool hasPresented_ = false;
};

}  // namespace engine
