// What the engine asks of a drawing backend: one frame of draw commands in
// screen pixels (y down), already sorted into drawing order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/resources/Texture.h"

namespace engine {

struct SpriteDraw {
  const Texture* texture = nullptr;
  Texture::Look look = Texture::Look::Color;
  Rect source;      // pixels inside the texture, top-left origin
  Vec2 center;      // screen pixels
  Vec2 size;        // screen pixels; a negative width or height mirrors
  float angle = 0;  // degrees, clockwise on screen
  Color tint;
  bool clipped = false;
  Rect clip;  // screen pixels, top-left origin
  bool operator==(const SpriteDraw&) const = default;
};

struct TextRun {
  std::string text;
  Color color;
  bool bold = false;
  bool operator==(const TextRun&) const = default;
};

struct TextDraw {
  enum class Align { Start, Center, End };
  std::vector<TextRun> runs;
  float fontSize = 32;  // pixels
  // Below fontSize: the text may shrink down to this size (never further)
  // where it would not fit its box at fontSize, as the larger text option
  // asks of boxes laid out for the designed size.
  float minFontSize = 0;
  Rect box;  // screen pixels, top-left origin
  Align horizontal = Align::Center;
  Align vertical = Align::Center;
  bool wrap = true;
  bool clipped = false;
  Rect clip;
  bool operator==(const TextDraw&) const = default;
};

struct LineDraw {
  std::vector<Vec2> points;  // screen pixels
  float startWidth = 1, endWidth = 1;
  Color startColor, endColor;
  bool operator==(const LineDraw&) const = default;
};

struct FillDraw {
  Rect rect;  // screen pixels, top-left origin
  Color color;
  // A plain-colour UI rectangle inside a scrolled list is clipped like a picture.
  bool clipped = false;
  Rect clip;
  bool operator==(const FillDraw&) const = default;
};

// A full-screen pass over what the world layer drew, before the UI: the
// frame's pixels are copied back through one of the backend's shaders.
struct ScreenPass {
  enum class Shader {
    // Pixels darker than `threshold` (luminance, 0..1) are blended toward
    // `color` by its alpha; the rest pass unchanged.
    ShadowThreshold,
  };
  Shader shader = Shader::ShadowThreshold;
  float threshold = 0.5f;
  Color color = Color::Black();
  bool operator==(const ScreenPass&) const = default;

  // What the shader makes of one pixel, in place: its red, green and blue
  // bytes at those offsets (RGBA by default; a screen's own format may
  // keep blue first).
  void Apply(uint8_t* pixel, int red = 0, int green = 1, int blue = 2) const {
    // Whole numbers first: most pixels are brighter and leave at once.
    unsigned luminance = (77u * pixel[red] + 150u * pixel[green] + 29u * pixel[blue]) >> 8;
    if (static_cast<float>(luminance) >= threshold * 255.0f) return;
    const int at[3] = {red, green, blue};
    const float target[3] = {color.r * 255.0f, color.g * 255.0f, color.b * 255.0f};
    for (int c = 0; c < 3; ++c)
      pixel[at[c]] = static_cast<uint8_t>(pixel[at[c]] + (target[c] - pixel[at[c]]) * color.a + 0.5f);
  }
};

class DrawList;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // The frame about to be drawn from its command `from` on, before
  // BeginFrame: a backend may get its pictures ready all at once.
  virtual void Prepare(const DrawList& /*frame*/, size_t /*from*/) {}
  virtual void BeginFrame(Color clear) = 0;
  virtual void Draw(const SpriteDraw& sprite) = 0;
  virtual void Draw(const TextDraw& text) = 0;
  virtual void Draw(const LineDraw& line) = 0;
  virtual void Draw(const FillDraw& fill) = 0;
  virtual void Draw(const ScreenPass& pass) = 0;
  virtual void EndFrame() = 0;
  // A still part of the frame kept as a picture, so that the next frames
  // show it with one copy instead of drawing it again. Between BeginLayer
  // and EndLayer the draws go into a layer of that many pixels and not onto
  // the screen; BeginLayer is false where the backend keeps no layer.
  // ShowLayer copies it onto the screen with its top-left corner there;
  // DropLayer lets go of it.
  virtual bool BeginLayer(int /*width*/, int /*height*/) { return false; }
  virtual void EndLayer() {}
  virtual void ShowLayer(Vec2 /*topLeft*/) {}
  virtual void DropLayer() {}
  // Writes the last finished frame as PNG; false when this backend has no pixels.
  virtual bool SaveScreenshot(const std::filesystem::path& /*file*/) { return false; }
};

}  // namespace engine
