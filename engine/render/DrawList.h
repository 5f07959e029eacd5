// One frame's draw commands, kept so that the next frame can be compared
// with the last one presented: a screen where nothing moves is not drawn
// and presented sixty times a second for nothing. Pictures compare by their
// identity and pixel revision, so a video frame or a reloaded picture
// counts as a change. Commands are kept in slots reused from frame to
// frame, so a steady scene records without allocating.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class DrawList : public RenderBackend {
 public:
  void BeginFrame(Color clear) override;
  void Draw(const SpriteDraw& sprite) override;
  void Draw(const TextDraw& text) override;
  void Draw(const LineDraw& line) override;
  void Draw(const FillDraw& fill) override;
  void Draw(const ScreenPass& pass) override;
  void EndFrame() override {}

  // Sends the commands to a backend as one whole frame.
  void Replay(RenderBackend& backend) const;
  // Sends the commands [from, to) to a backend, inside a frame it has
  // begun, moved on the screen by the offset.
  void Replay(RenderBackend& backend, size_t from, size_t to, Vec2 offset = {}) const;
  // The same commands in the same order, with the same pictures and pixels.
  bool SameAs(const DrawList& other) const;
  size_t CommandCount() const { return order_.size(); }
  // The picture command i draws; none when it draws something else.
  const SpriteDraw* SpriteOf(size_t i) const {
    return order_.at(i).kind == Kind::Sprite ? &sprites_.items[order_[i].slot].draw : nullptr;
  }
  Color ClearColor() const { return clear_; }
  // The last command that paints every pixel of a screen of that size with
  // an opaque colour, so that nothing drawn before it shows; 0 when none does.
  size_t LastCover(Vec2 screen) const;
  // Whether command i is such a cover.
  bool Covers(size_t i, Vec2 screen) const;
  // The fill of command i, which must be one.
  const FillDraw& FillAt(size_t i) const { return fills_.items[order_.at(i).slot]; }
  // How many commands from `from` on equal the other list's from `otherFrom`
  // on: the first as it is, the rest all moved by one shift on the screen
  // (none when they stand still), which `shift` receives; a map that pans
  // moves all of its pictures alike. The run stops before a screen pass: a
  // pass reads what is on the screen, so its result cannot be kept apart.
  size_t MovedRun(size_t from, const DrawList& other, size_t otherFrom, Vec2& shift) const;

 private:
  enum class Kind : uint8_t { Sprite, Text, Line, Fill, Pass };
  // A command: its kind and its record among those of that kind.
  struct Entry {
    Kind kind;
    uint32_t slot;
    bool operator==(const Entry&) const = default;
  };
  struct SpriteSlot {
    SpriteDraw draw;
    uint64_t texture = 0;  // the picture's identity, as pointers may be reused
    uint64_t revision = 0;
    bool operator==(const SpriteSlot&) const = default;
  };
  // Records of one kind; the first count belong to this frame.
  template <class T>
  struct Slots {
    std::vector<T> items;
    size_t count = 0;
    // The next record, entered in the order of commands.
    T& Next(std::vector<Entry>& order, Kind kind) {
      order.push_back({kind, static_cast<uint32_t>(count)});
      if (count == items.size()) items.emplace_back();
      return items[count++];
    }
    bool SameAs(const Slots& other) const {
      if (count != other.count) return false;
      for (size_t i = 0; i < count; ++i)
        if (!(items[i] == other.items[i])) return false;
      return true;
    }
  };

  // Where a command stands on the screen: a picture's centre, the corner of
  // a fill or a text's box, a line's first point.
  Vec2 Place(const Entry& entry) const;
  // Whether the command is the other one moved by the shift.
  bool SameMoved(const Entry& mine, const DrawList& other, const Entry& theirs, Vec2 shift) const;

  Color clear_;
  std::vector<Entry> order_;
  Slots<SpriteSlot> sprites_;
  Slots<TextDraw> texts_;
  Slots<LineDraw> lines_;
  Slots<FillDraw> fills_;
  Slots<ScreenPass> passes_;
};

}  // namespace engine
