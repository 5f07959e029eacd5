/*
 * Records a frame as one list of entries in drawing order, each pointing to a record in the store
 * for its kind. The Draw overloads fill both, Replay walks the entries to send the records to
 * another backend, and SameAs and MovedRun compare two recorded lists. BeginFrame has to come
 * before a frame's Draw calls, since it is what empties the list. The helpers at the top shift a
 * command for Replay, or snap its coordinates to another command's for SameMoved.
 */
#include "engine/render/DrawList.h"

#include <cmath>

namespace engine {

namespace {

// Places this close to where a shift would put them count as the same: the
// positions of a panned map's pictures are worked out one by one.
constexpr float kSamePlace = 0.01f;

// Each axis is checked on its own and the limit itself still counts. A NaN coordinate is near
// nothing.
bool Near(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) <= kSamePlace && std::fabs(a.y - b.y) <= kSamePlace; }

Rect Moved(const Rect& r, Vec2 offset) { return Rect(r.x + offset.x, r.y + offset.y, r.width, r.height); }

// Copies of commands moved on the screen.
SpriteDraw Moved(SpriteDraw sprite, Vec2 offset) {
  sprite.center += offset;
  sprite.clip = Moved(sprite.clip, offset);
  return sprite;
}

TextDraw Moved(TextDraw text, Vec2 offset) {
  text.box = Moved(text.box, offset);
  text.clip = Moved(text.clip, offset);
  return text;
}

LineDraw Moved(LineDraw line, Vec2 offset) {
  for (Vec2& p : line.points) p += offset;
  return line;
}

FillDraw Moved(FillDraw fill, Vec2 offset) {
  fill.rect = Moved(fill.rect, offset);
  fill.clip = Moved(fill.clip, offset);
  return fill;
}

// Takes the other's place when the point is there moved by the shift.
bool Align(Vec2& point, Vec2 theirs, Vec2 shift) {
  // Copying the other's exact value lets the caller finish with a plain ==, which the tolerance
  // would otherwise defeat. With a shift of 5, a point at 15.004 against theirs at 10 becomes
  // exactly 10. On false the point is unchanged.
  if (!Near(point, theirs + shift)) return false;
  point = theirs;
  return true;
}

// Only the corner is snapped; width and height stay as they were, so the caller's comparison still
// has to find them equal.
bool Align(Rect& rect, const Rect& theirs, Vec2 shift) {
  Vec2 corner = rect.Min();
  if (!Align(corner, theirs.Min(), shift)) return false;
  rect.x = corner.x;
  rect.y = corner.y;
  return true;
}

}  // namespace

void DrawList::BeginFrame(Color clear) {
  clear_ = clear;
  order_.clear();
  // Slot numbers are handed out from these counts, so they must restart together with order_. The
  // records themselves stay in items to be overwritten.
  sprites_.count = texts_.count = lines_.count = fills_.count = passes_.count = 0;
}

void DrawList::Draw(const SpriteDraw& sprite) {
  SpriteSlot& slot = sprites_.Next(order_, Kind::Sprite);
  slot.draw = sprite;
  // A reused slot still holds an earlier frame's values, so both numbers are set even without a
  // texture.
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

void DrawList::Replay(RenderBackend& backend, size_t from, size_t to, Vec2 offset) const {
  auto send = [&](const auto& draw) {
    // An unmoved command goes out by reference, sparing a copy of its text runs or points.
    if (offset == Vec2{}) {
      backend.Draw(draw);
    } else {
      backend.Draw(Moved(draw, offset));
    }
  };
  for (size_t i = from; i < to && i < order_.size(); ++i) {
    const Entry& entry = order_[i];
    switch (entry.kind) {
      case Kind::Sprite: send(sprites_.items[entry.slot].draw); break;
      case Kind::Text: send(texts_.items[entry.slot]); break;
      case Kind::Line: send(lines_.items[entry.slot]); break;
      case Kind::Fill: send(fills_.items[entry.slot]); break;
      // A screen pass is sent without the offset.
      case Kind::Pass: backend.Draw(passes_.items[entry.slot]); break;
    }
  }
}

bool DrawList::SameAs(const DrawList& other) const {
  // order_ holds the interleaving of kinds, which the stores alone would not show: a fill before a
  // sprite and one after it leave the same records.
  return clear_ == other.clear_ && order_ == other.order_ && sprites_.SameAs(other.sprites_) &&
         texts_.SameAs(other.texts_) && lines_.SameAs(other.lines_) && fills_.SameAs(other.fills_) &&
         passes_.SameAs(other.passes_);
}

bool DrawList::Covers(size_t i, Vec2 screen) const {
  if (i >= order_.size() || order_[i].kind != Kind::Fill) return false;
  const FillDraw& fill = fills_.items[order_[i].slot];
  // On a screen 100 wide the outermost pixel centres are at 0.5 and 99.5, so a fill from 0.5 to
  // 99.5 is enough. The clip below must span the full 0 to 100.
  const Rect& r = fill.rect;
  // The backend paints the pixels whose centres the rectangle holds.
  const bool whole =
      r.x <= 0.5f && r.y <= 0.5f && r.x + r.width >= screen.x - 0.5f && r.y + r.height >= screen.y - 0.5f;
  const bool unclipped =
      !fill.clipped || (fill.clip.x <= 0 && fill.clip.y <= 0 && fill.clip.x + fill.clip.width >= screen.x &&
                        fill.clip.y + fill.clip.height >= screen.y);
  return whole && unclipped && Color::ToByte(fill.color.a) == 255;
}

size_t DrawList::LastCover(Vec2 screen) const {
  // The test runs before the decrement, so the unsigned index stops at 0 and an empty list skips
  // the loop.
  for (size_t i = order_.size(); i-- > 0;)
    if (Covers(i, screen)) return i;
  return 0;
}

Vec2 DrawList::Place(const Entry& entry) const {
  switch (entry.kind) {
    case Kind::Sprite: return sprites_.items[entry.slot].draw.center;
    case Kind::Text: return texts_.items[entry.slot].box.Min();
    case Kind::Line: {
      const LineDraw& line = lines_.items[entry.slot];
      return line.points.empty() ? Vec2{} : line.points.front();
    }
    case Kind::Fill: return fills_.items[entry.slot].rect.Min();
    case Kind::Pass: break;
  }
  return {};
}

// Snaps a copy of this command's coordinates to the other's, then compares the remaining fields
// exactly. A clip is snapped only when it is in use.
bool DrawList::SameMoved(const Entry& mine, const DrawList& other, const Entry& theirs, Vec2 shift) const {
  if (mine.kind != theirs.kind) return false;
  switch (mine.kind) {
    case Kind::Sprite: {
      const SpriteSlot& a = sprites_.items[mine.slot];
      const SpriteSlot& b = other.sprites_.items[theirs.slot];
      SpriteDraw aligned = a.draw;
      if (!Align(aligned.center, b.draw.center, shift) || (aligned.clipped && !Align(aligned.clip, b.draw.clip, shift)))
        return false;
      return aligned == b.draw && a.texture == b.texture && a.revision == b.revision;
    }
    case Kind::Text: {
      const TextDraw& a = texts_.items[mine.slot];
      const TextDraw& b = other.texts_.items[theirs.slot];
      // Only the rectangles are copied, not the runs, so the fields are compared one by one: a
      // field added to TextDraw must be added here too.
      Rect box = a.box, clip = a.clip;
      if (!Align(box, b.box, shift) || (a.clipped && !Align(clip, b.clip, shift))) return false;
      return box == b.box && clip == b.clip && a.runs == b.runs && a.fontSize == b.fontSize &&
             a.minFontSize == b.minFontSize && a.horizontal == b.horizontal && a.vertical == b.vertical &&
             a.wrap == b.wrap && a.clipped == b.clipped;
    }
    case Kind::Line: {
      const LineDraw& a = lines_.items[mine.slot];
      const LineDraw& b = other.lines_.items[theirs.slot];
      // The loop indexes both lists with one counter, so the lengths must match first.
      if (a.points.size() != b.points.size()) return false;
      for (size_t i = 0; i < a.points.size(); ++i)
        if (!Near(a.points[i], b.points[i] + shift)) return false;
      return a.startWidth == b.startWidth && a.endWidth == b.endWidth && a.startColor == b.startColor &&
             a.endColor == b.endColor;
    }
    case Kind::Fill: {
      FillDraw a = fills_.items[mine.slot];
      const FillDraw& b = other.fills_.items[theirs.slot];
      if (!Align(a.rect, b.rect, shift) || (a.clipped && !Align(a.clip, b.clip, shift))) return false;
      return a == b;
    }
    case Kind::Pass: return false;
  }
  return false;
}

size_t DrawList::MovedRun(size_t from, const DrawList& other, size_t otherFrom, Vec2& shift) const {
  shift = {};
  if (from >= order_.size() || otherFrom >= other.order_.size() ||
      !SameMoved(order_[from], other, other.order_[otherFrom], shift))
    return 0;
  // The second pair sets the shift for the rest: a picture now at (130, 40) that was at (100, 40)
  // gives (30, 0). If the kinds differ the difference means nothing, but SameMoved then refuses
  // the pair and the run ends at 1.
  if (from + 1 < order_.size() && otherFrom + 1 < other.order_.size())
    shift = Place(order_[from + 1]) - other.Place(other.order_[otherFrom + 1]);
  size_t n = 1;
  // Every pair is held against the same shift, so small differences cannot add up along the run.
  while (from + n < order_.size() && otherFrom + n < other.order_.size() &&
         SameMoved(order_[from + n], other, other.order_[otherFrom + n], shift))
    ++n;
  return n;
}

}  // namespace engine
