/*
 * Turns the scene into a list of draw commands and sends it on only when the screen needs it. Draw
 * gathers the world's renderers, sorts them and records them into frame_, followed by the passes
 * and the layers; DrawSprite and DrawLine write to that list through the backend interface.
 * LayerCache then replays it against presented_, and the two lists trade places.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Scene.h"
#include "engine/input/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

Affine RenderSystem::UnitTo(const Rect& local) {
  Affine m;
  m.a = local.width;
  m.d = local.height;
  // The unit square is centred on the origin, so it moves to the rectangle's middle: (10, 20, 4,
  // 2) gives a scale of 4 by 2 and a shift to (12, 21).
  m.tx = local.x + local.width / 2;
  m.ty = local.y + local.height / 2;
  return m;
}

bool RenderSystem::PlaceQuad(const Affine& m, SpriteDraw& out) {
  // The columns of the mapping with the screen's y turned up again: the
  // square's x axis goes to (a, -b), its y axis to (c, -d).
  float sx = std::hypot(m.a, m.b);
  // The height is the determinant over the width, negated because screen y points down; its sign
  // tells a mirrored picture. With a = 100 and d = -50 it is 50, upright. With d = 50 it is -50,
  // and the result is size (-100, 50) turned by -180 degrees, which amounts to a vertical flip.
  float sy = sx > 0 ? -(m.a * m.d - m.b * m.c) / sx : 0;
  if (sx == 0 || sy == 0) return false;
  float theta;  // counter-clockwise on screen
  if (sy > 0) {
    theta = std::atan2(-m.b, m.a);
    out.size = {sx, sy};
  } else {
    // Mirrored: show it as a flip across the picture's own vertical axis.
    theta = std::atan2(m.b, -m.a);
    out.size = {-sx, -sy};
  }
  out.center = {m.tx, m.ty};
  out.angle = -theta * 180 / std::numbers::pi_v<float>;
  return true;
}

bool RenderSystem::Visible(const Rect& box, bool clipped, const Rect& clip, Vec2 screen) {
  Rect onScreen = Rect::Intersect(box, Rect(0, 0, screen.x, screen.y));
  if (onScreen.Empty()) return false;
  // Tests the part on the screen, not the whole box, so a box that meets its clip only off the
  // screen is left out.
  return !clipped || !Rect::Intersect(onScreen, clip).Empty();
}

void RenderSystem::CollectWorld(GameObject& object, const Affine& parentWorld) {
  if (!object.ActiveInHierarchy() || object.IsDestroying()) return;
  const Affine world = parentWorld * object.GetTransform().LocalMatrix();
  // Marks where this object's own renderers start, so they can be taken back if a LayerRoot comes
  // after them among its components.
  const size_t before = items_.size();
  for (size_t i = 0; i < object.ComponentCount(); ++i) {
    Component* c = object.ComponentAt(i);
    // A layer root and all below it are its draw layer's.
    if (dynamic_cast<LayerRoot*>(c)) {
      items_.resize(before);
      return;
    }
    if (auto* renderer = dynamic_cast<Renderer*>(c); renderer && renderer->IsActiveAndEnabled())
      items_.push_back({renderer->SortingOrder(), static_cast<uint32_t>(items_.size()), renderer, world});
  }
  for (size_t i = 0; i < object.ChildCount(); ++i) CollectWorld(*object.Child(i), world);
}

bool RenderSystem::Draw(RenderBackend& backend, bool repaint) {
  frame_.BeginFrame(camera_.BackgroundColor());

  worldToScreen_ = camera_.WorldToScreenMatrix();
  items_.clear();
  for (size_t i = 0; i < scene_.RootCount(); ++i) CollectWorld(*scene_.Root(i), Affine());
  std::sort(items_.begin(), items_.end(), [](const WorldItem& x, const WorldItem& y) {
    // std::sort does not keep equal items in order; the sequence number does, which puts a parent
    // beneath its children at the same order.
    return x.order != y.order ? x.order < y.order : x.sequence < y.sequence;
  });
  for (const WorldItem& item : items_) {
    if (auto* sprite = dynamic_cast<const SpriteRenderer*>(item.renderer)) {
      DrawSprite(*sprite, item.world, frame_);
    } else if (auto* line = dynamic_cast<const LineRenderer*>(item.renderer)) {
      DrawLine(*line, frame_);
    }
  }

  for (const ScreenPass* pass : camera_.ImageEffects()) frame_.Draw(*pass);

  for (DrawLayer* layer : layers_) layer->Draw(frame_);

  frame_.EndFrame();
  // Compared before the swap, while presented_ still holds what the screen shows. An early return
  // leaves it untouched for the next frame.
  if (hasPresented_ && !repaint && frame_.SameAs(presented_)) return false;
  cache_.Replay(frame_, presented_, camera_.ScreenSize(), backend, repaint);
  std::swap(frame_, presented_);
  hasPresented_ = true;
  return true;
}

void RenderSystem::DrawSprite(const SpriteRenderer& renderer, const Affine& world, RenderBackend& backend) {
  const Sprite* sprite = renderer.Sprite().get();
  if (!sprite || !sprite->texture) return;
  Vec2 size = sprite->WorldSize();
  // Read from right to left: unit square to the sprite's box around its object's origin, then to
  // the world, then to the screen.
  Affine quad = worldToScreen_ * world * UnitTo(Rect(-size.x / 2, -size.y / 2, size.x, size.y));
  if (!PlaceQuad(quad, sprite_)) return;
  // sprite_ is shared by all sprites, so the last one's clip must not carry over.
  sprite_.clipped = false;
  const SpriteMask* mask = renderer.Mask();
  if (mask && mask->IsActiveAndEnabled()) {
    sprite_.clipped = true;
    sprite_.clip = SpriteMask::BoxThrough(worldToScreen_ * mask->GetTransform().WorldMatrix());
  }
  if (!Visible(SpriteMask::BoxThrough(quad), sprite_.clipped, sprite_.clip, camera_.ScreenSize())) return;
  // Negated rather than made negative, so a flip on an already mirrored sprite cancels out.
  if (renderer.FlipX()) sprite_.size.x = -sprite_.size.x;
  if (renderer.FlipY()) sprite_.size.y = -sprite_.size.y;
  sprite_.texture = sprite->texture.get();
  sprite_.look = renderer.Look();
  sprite_.source = sprite->rect;
  sprite_.tint = renderer.Color();
  backend.Draw(sprite_);
}

void RenderSystem::DrawLine(const LineRenderer& line, RenderBackend& backend) {
  if (line.PositionCount() < 2) return;
  line_.points.clear();
  // The points are already in world units, so the object's own transform is not applied.
  for (const Vec3& p : line.Positions()) line_.points.push_back(worldToScreen_.Apply(p).XY());
  float ppu = camera_.PixelsPerUnit();
  line_.startWidth = line.StartWidth() * ppu;
  line_.endWidth = line.EndWidth() * ppu;
  line_.startColor = line.StartColor();
  line_.endColor = line.EndColor();
  backend.Draw(line_);
}

}  // namespace engine
