/*
 * Turns the walked canvas trees into draw calls for the backend. Draw collects the root canvases
 * and walks each one, and DrawNode picks the image or text path for every visited object. Both
 * paths fill draw records that are members reused from node to node.
 */
#include "engine/ui/CanvasPass.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteMask.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void CanvasPass::Draw(RenderBackend& backend) {
  // CollectRoots appends, so last frame's pointers must go first.
  canvases_.clear();
  Canvas::CollectRoots(scene_, canvases_);
  for (Canvas* canvas : canvases_) canvas->Walk([&](const Canvas::Node& node) { DrawNode(node, backend); });
}

void CanvasPass::DrawNode(const Canvas::Node& node, RenderBackend& backend) {
  if (!node.rect) return;
  const Graphic* graphic = node.object.GetComponent<Graphic>();
  // Skips this object alone; Walk still visits its children.
  if (!graphic || !graphic->IsActiveAndEnabled() || graphic->DrawnColor().a <= 0) return;
  if (auto* image = dynamic_cast<const Image*>(graphic)) {
    DrawImage(*image, node, backend);
  } else if (auto* text = dynamic_cast<const Text*>(graphic)) {
    DrawText(*text, node, backend);
  }
}

void CanvasPass::DrawImage(const Image& image, const Canvas::Node& node, RenderBackend& backend) {
  const Rect local = image.Fitted(node.rect->LocalRect());
  const Sprite* sprite = image.Sprite().get();
  Affine quad = node.toScreen * RenderSystem::UnitTo(local);
  Rect box = SpriteMask::BoxThrough(quad);
  if (!RenderSystem::Visible(box, node.clipped, node.clip, camera_.ScreenSize())) return;
  if (!sprite || !sprite->texture) {
    // A plain rectangle is axis-aligned on screen: a turned one fills its bounding box.
    fill_ = {box, image.DrawnColor(), node.clipped, node.clip};
    backend.Draw(fill_);
    return;
  }
  if (!RenderSystem::PlaceQuad(quad, sprite_)) return;
  // The record still holds the previous image's values, so each field that differs between images
  // must be set here.
  sprite_.texture = sprite->texture.get();
  sprite_.look = image.Look();
  sprite_.source = sprite->rect;
  sprite_.tint = image.DrawnColor();
  sprite_.clipped = node.clipped;
  sprite_.clip = node.clip;
  backend.Draw(sprite_);
}

void CanvasPass::DrawText(const Text& text, const Canvas::Node& node, RenderBackend& backend) {
  const std::vector<TextRun>& runs = text.Runs();
  if (runs.empty()) return;
  // Not culled: letters may run past their box, as a one-line label does.
  Vec2 corners[4];
  node.rect->CornersThrough(node.toScreen, corners);
  text_.runs = runs;
  // Letters scale with the height of the box on screen.
  const float toScreen = std::hypot(node.toScreen.c, node.toScreen.d);
  const float designed = text.FontSize() * toScreen;
  text_.fontSize = designed * textScale_;
  // The minimum never exceeds the drawn size. A 30 unit font at 2 pixels per unit with a text
  // scale of 1.5 is drawn at 90 and may shrink to 60; a ShrinkTo of 20 lowers that to 40. With a
  // text scale of 0.5 both are 30.
  text_.minFontSize = std::min(designed, text_.fontSize);
  if (text.ShrinkTo() > 0) text_.minFontSize = std::min(text_.minFontSize, text.ShrinkTo() * toScreen);
  text_.box = RectTransform::BoundsOf(corners);
  text_.horizontal = text.HorizontalAlign();
  text_.vertical = text.VerticalAlign();
  text_.wrap = text.Wrap();
  text_.clipped = node.clipped;
  text_.clip = node.clip;
  backend.Draw(text_);
}

}  // namespace engine
