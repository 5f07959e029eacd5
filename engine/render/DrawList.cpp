#include "engine/render/DrawList.h"

namespace engine {

void DrawList::BeginFrame(Color clear) {
  clear_ = clear;
  order_.clear();
  sprites_.count = texts_.count = lines_.count = fills_.count = passes_.count = 0;
}

void DrawList::Draw(const SpriteDraw& sprite) {
  order_.push_back(Kind::Sprite);
  SpriteSlot& slot = sprites_.Next();
  slot.draw = sprite;
  slot.texture = sprite.texture ? sprite.texture->Id() : 0;
  slot.revision = sprite.texture ? sprite.texture->Revision() : 0;
}

void DrawList::Draw(const TextDraw& text) {
  order_.push_back(Kind::Text);
  texts_.Next() = text;
}

void DrawList::Draw(const LineDraw& line) {
  order_.push_back(Kind::Line);
  lines_.Next() = line;
}

void DrawList::Draw(const FillDraw& fill) {
  order_.push_back(Kind::Fill);
  fills_.Next() = fill;
}

void DrawList::Draw(const ScreenPass& pass) {
  order_.push_back(Kind::Pass);
  passes_.Next() = pass;
}

void DrawList::Replay(RenderBackend& backend) const {
  backend.BeginFrame(clear_);
  size_t sprite = 0, text = 0, line = 0, fill = 0, pass = 0;
  for (Kind kind : order_) {
    switch (kind) {
      case Kind::Sprite: backend.Draw(sprites_.items[sprite++].draw); break;
      case Kind::Text: backend.Draw(texts_.items[text++]); break;
      case Kind::Line: backend.Draw(lines_.items[line++]); break;
      case Kind::Fill: backend.Draw(fills_.items[fill++]); break;
      case Kind::Pass: backend.Draw(passes_.items[pass++]); break;
    }
  }
  backend.EndFrame();
}

bool DrawList::SameAs(const DrawList& other) const {
  return clear_ == other.clear_ && order_ == other.order_ && sprites_.SameAs(other.sprites_) &&
         texts_.SameAs(other.texts_) && lines_.SameAs(other.lines_) && fills_.SameAs(other.fills_) &&
         passes_.SameAs(other.passes_);
}

}  // namespace engine
