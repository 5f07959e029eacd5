#include "engine/render/DrawList.h"

namespace engine {

void DrawList::BeginFrame(Color clear) {
  clear_ = clear;
  order_.clear();
  sprites_.count = texts_.count = lines_.count = fills_.count = passes_.count = 0;
}

void DrawList::Draw(const SpriteDraw& sprite) {
  SpriteSlot& slot = sprites_.Next(order_, Kind::Sprite);
  slot.draw = sprite;
  slot.texture = sprite.texture ? sprite.texture->Id() : 0;
  slot.revision = sprite.texture ? sprite.texture->Revision() : 0;
}

void DrawList::Draw(const TextDraw& text) { texts_.Next(order_, Kind::Text) = text; }

void DrawList::Draw(const LineDraw& line) { lines_.Next(order_, Kind::Line) = line; }

void DrawList::Draw(const FillDraw& fill) { fills_.Next(order_, Kind::Fill) = fill; }

void DrawList::Draw(const ScreenPass& pass) { passes_.Next(order_, Kind::Pass) = pass; }

void DrawList::Replay(RenderBackend& backend) const {
  backend.BeginFrame(clear_);
  Replay(backend, 0, order_.size());
  backend.EndFrame();
}

void DrawList::Replay(RenderBackend& backend, size_t from, size_t to) const {
  for (size_t i = from; i < to && i < order_.size(); ++i) {
    const Entry& entry = order_[i];
    switch (entry.kind) {
      case Kind::Sprite: backend.Draw(sprites_.items[entry.slot].draw); break;
      case Kind::Text: backend.Draw(texts_.items[entry.slot]); break;
      case Kind::Line: backend.Draw(lines_.items[entry.slot]); break;
      case Kind::Fill: backend.Draw(fills_.items[entry.slot]); break;
      case Kind::Pass: backend.Draw(passes_.items[entry.slot]); break;
    }
  }
}

bool DrawList::SameAs(const DrawList& other) const {
  return clear_ == other.clear_ && order_ == other.order_ && sprites_.SameAs(other.sprites_) &&
         texts_.SameAs(other.texts_) && lines_.SameAs(other.lines_) && fills_.SameAs(other.fills_) &&
         passes_.SameAs(other.passes_);
}

bool DrawList::Covers(size_t i, Vec2 screen) const {
  if (i >= order_.size() || order_[i].kind != Kind::Fill) return false;
  const FillDraw& fill = fills_.items[order_[i].slot];
  const Rect& r = fill.rect;
  // The backend paints the pixels whose centres the rectangle holds.
  const bool whole = r.x <= 0.5f && r.y <= 0.5f && r.x + r.width >= screen.x - 0.5f &&
                     r.y + r.height >= screen.y - 0.5f;
  const bool unclipped = !fill.clipped || (fill.clip.x <= 0 && fill.clip.y <= 0 &&
                                           fill.clip.x + fill.clip.width >= screen.x &&
                                           fill.clip.y + fill.clip.height >= screen.y);
  return whole && unclipped && Color::ToByte(fill.color.a) == 255;
}

size_t DrawList::LastCover(Vec2 screen) const {
  for (size_t i = order_.size(); i-- > 0;)
    if (Covers(i, screen)) return i;
  return 0;
}

bool DrawList::SameCommand(const Entry& mine, const DrawList& other, const Entry& theirs) const {
  if (mine.kind != theirs.kind) return false;
  switch (mine.kind) {
    case Kind::Sprite: return sprites_.items[mine.slot] == other.sprites_.items[theirs.slot];
    case Kind::Text: return texts_.items[mine.slot] == other.texts_.items[theirs.slot];
    case Kind::Line: return lines_.items[mine.slot] == other.lines_.items[theirs.slot];
    case Kind::Fill: return fills_.items[mine.slot] == other.fills_.items[theirs.slot];
    case Kind::Pass: return false;
  }
  return false;
}

size_t DrawList::StillRun(size_t from, const DrawList& other, size_t otherFrom) const {
  size_t n = 0;
  while (from + n < order_.size() && otherFrom + n < other.order_.size() &&
         SameCommand(order_[from + n], other, other.order_[otherFrom + n]))
    ++n;
  return n;
}

}  // namespace engine
