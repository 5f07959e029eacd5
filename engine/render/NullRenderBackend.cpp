/*
 * Turns draw commands into records instead of pixels. BeginFrame rewinds the building list, each
 * Draw takes a record from Next and fills in what its kind uses, and EndFrame swaps that list with
 * the finished one, so LastFrame does not show a frame still being built.
 */
#include "engine/render/NullRenderBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

void NullRenderBackend::BeginFrame(Color clear) {
  used_ = 0;
  clear_ = clear;
}

// Reuses a record left from an earlier frame, or adds one when the list is used up. The reference
// holds only until a later call grows the list. rect, tint and shader are not reset here, so the
// caller has to set those its kind needs.
DrawRecord& NullRenderBackend::Next(DrawRecord::Kind kind) {
  if (used_ == building_.size()) building_.emplace_back();
  DrawRecord& r = building_[used_++];
  r.kind = kind;
  r.texture.clear();
  r.look = Texture::Look::Color;
  r.source = {};
  r.angle = 0;
  r.flipX = r.flipY = false;
  r.clipped = false;
  r.clip = {};
  r.text.clear();
  r.fontSize = 0;
  r.minFontSize = 0;
  r.threshold = 0;
  return r;
}

void NullRenderBackend::Draw(const SpriteDraw& sprite) {
  DrawRecord& r = Next(DrawRecord::Kind::Sprite);
  if (sprite.texture) r.texture = sprite.texture->Name();
  r.look = sprite.look;
  r.source = sprite.source;
  float w = std::fabs(sprite.size.x), h = std::fabs(sprite.size.y);
  // The sign of the size becomes a flip and the box stays positive: size (-20, 10) at centre (50,
  // 50) gives the box (40, 45, 20, 10) with flipX set.
  r.rect = {sprite.center.x - w / 2, sprite.center.y - h / 2, w, h};
  r.angle = sprite.angle;
  r.flipX = sprite.size.x < 0;
  r.flipY = sprite.size.y < 0;
  r.tint = sprite.tint;
  r.clipped = sprite.clipped;
  r.clip = sprite.clip;
}

void NullRenderBackend::Draw(const TextDraw& text) {
  DrawRecord& r = Next(DrawRecord::Kind::Text);
  r.rect = text.box;
  r.tint = text.runs.empty() ? Color::White() : text.runs.front().color;
  r.clipped = text.clipped;
  r.clip = text.clip;
  for (const TextRun& run : text.runs) r.text += run.text;
  r.fontSize = text.fontSize;
  r.minFontSize = text.minFontSize;
}

void NullRenderBackend::Draw(const LineDraw& line) {
  DrawRecord& r = Next(DrawRecord::Kind::Line);
  if (!line.points.empty()) {
    // Starting from the first point, not from zero, keeps the origin out of the bounds.
    Vec2 lo = line.points.front(), hi = lo;
    for (Vec2 p : line.points) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    r.rect = Rect::FromMinMax(lo, hi);
  } else {
    // Next leaves rect as it was, so a line without points has to empty it.
    r.rect = {};
  }
  r.tint = line.startColor;
}

void NullRenderBackend::Draw(const FillDraw& fill) {
  DrawRecord& r = Next(DrawRecord::Kind::Fill);
  r.rect = fill.rect;
  r.tint = fill.color;
  r.clipped = fill.clipped;
  r.clip = fill.clip;
}

void NullRenderBackend::Draw(const ScreenPass& pass) {
  DrawRecord& r = Next(DrawRecord::Kind::Pass);
  r.shader = pass.shader;
  r.threshold = pass.threshold;
  r.tint = pass.color;
}

void NullRenderBackend::EndFrame() {
  // Both lists keep their records (and the records their strings) for the
  // frames to come; only the first lastCount_ of last_ belong to this frame.
  std::swap(building_, last_);
  lastCount_ = used_;
  lastClear_ = clear_;
  ++frames_;
}

}  // namespace engine
