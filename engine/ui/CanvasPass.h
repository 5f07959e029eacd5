// The UI layer of a frame, as the renderer draws it over the world: every
// canvas no other canvas contains, by sorting order and then in hierarchy
// order, its Images and Texts depth-first, clipped by their RectMasks.
// Pictures that end up off the screen or outside their clip are not sent.
// The engine adds it to its RenderSystem.
#pragma once

#include <vector>

#include "engine/render/DrawLayer.h"
#include "engine/ui/Canvas.h"

namespace engine {

class Camera;
class Image;
class Scene;
class Text;

class CanvasPass final : public DrawLayer {
 public:
  CanvasPass(Scene& scene, Camera& camera) : scene_(scene), camera_(camera) {}

  void Draw(RenderBackend& backend) override;

  // Every text is drawn this many times its designed size (the larger text
  // option), shrinking back toward the designed size where its box is too
  // small; 1 draws them as designed.
  float TextScale() const { return textScale_; }
  void TextScale(float scale) { textScale_ = scale; }

 private:
  void DrawNode(const Canvas::Node& node, RenderBackend& backend);
  void DrawImage(const Image& image, const Canvas::Node& node, RenderBackend& backend);
  void DrawText(const Text& text, const Canvas::Node& node, RenderBackend& backend);

  Scene& scene_;
  Camera& camera_;
  float textScale_ = 1;
  // Kept from frame to frame, so a steady screen draws without allocating.
  std::vector<Canvas*> canvases_;
  SpriteDraw sprite_;
  TextDraw text_;
  FillDraw fill_;
};

}  // namespace engine
