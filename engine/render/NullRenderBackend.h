// The backend without pixels: it keeps what the last finished frame would
// have drawn, in order, so tests can assert on it, and counts the frames.
// Records are reused from frame to frame, so a steady scene costs no
// allocation here either.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

struct DrawRecord {
  enum class Kind { Sprite, Text, Line, Fill, Pass };
  Kind kind = Kind::Sprite;
  std::string texture;  // the texture's name (sprites)
  Texture::Look look = Texture::Look::Color;
  Rect source;  // pixels inside the texture (sprites)
  // Screen pixels, top-left origin: a sprite's box before its turn, a text's
  // box, a fill, the bounds of a line's points.
  Rect rect;
  float angle = 0;  // degrees clockwise (sprites)
  bool flipX = false, flipY = false;
  Color tint;  // a sprite's tint, a fill's colour, a text's first run, a line's start, a pass's colour
  bool clipped = false;
  Rect clip;
  std::string text;                                                 // a text's words without markup
  float fontSize = 0;                                               // pixels (texts)
  float minFontSize = 0;                                            // pixels (texts): how far it may shrink
  ScreenPass::Shader shader = ScreenPass::Shader::ShadowThreshold;  // passes
  float threshold = 0;                                              // passes
};

class NullRenderBackend : public RenderBackend {
 public:
  void BeginFrame(Color clear) override;
  void Draw(const SpriteDraw& sprite) override;
  void Draw(const TextDraw& text) override;
  void Draw(const LineDraw& line) override;
  void Draw(const FillDraw& fill) override;
  void Draw(const ScreenPass& pass) override;
  void EndFrame() override;

  // What the last finished frame drew, in drawing order.
  std::span<const DrawRecord> LastFrame() const { return {last_.data(), lastCount_}; }
  Color LastClearColor() const { return lastClear_; }
  uint64_t FrameCount() const { return frames_; }

 private:
  DrawRecord& Next(DrawRecord::Kind kind);

  std::vector<DrawRecord> building_;
  size_t used_ = 0;
  std::vector<DrawRecord> last_;
  size_t lastCount_ = 0;
  Color clear_, lastClear_;
  uint64_t frames_ = 0;
};

}  // namespace engine
