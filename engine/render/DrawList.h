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
  // The same commands in the same order, with the same pictures and pixels.
  bool SameAs(const DrawList& other) const;
  size_t CommandCount() const { return order_.size(); }

 private:
  enum class Kind : uint8_t { Sprite, Text, Line, Fill, Pass };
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
    T& Next() {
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

  Color clear_;
  std::vector<Kind> order_;
  Slots<SpriteSlot> sprites_;
  Slots<TextDraw> texts_;
  Slots<LineDraw> lines_;
  Slots<FillDraw> fills_;
  Slots<ScreenPass> passes_;
};

}  // namespace engine
