// Text for the SDL renderer: the bundled font (regular and bold) through
// SDL2_ttf at the pixel size the text is drawn at, laid out inside its box
// (explicit line breaks, wrapping at spaces and between CJK characters, a
// word too long for a line broken between its letters, alignment of each
// line), and rendered blended into one picture per text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/RenderBackend.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

// A stretch of one run on one line, placed inside the text's block.
struct TextPiece {
  std::string text;
  size_t run = 0;
  int x = 0, y = 0;  // top-left, pixels from the block's top-left corner
  int width = 0;
};

struct TextLayout {
  std::vector<TextPiece> pieces;
  int width = 0, height = 0;  // the block that holds every line
  int lineCount = 0;
  int fontPixels = 0;  // the size it is laid out at
  // A word longer than a whole line was broken between its letters.
  bool brokenWord = false;
};

class SdlTextRenderer {
 public:
  SdlTextRenderer();
  ~SdlTextRenderer();
  SdlTextRenderer(const SdlTextRenderer&) = delete;
  SdlTextRenderer& operator=(const SdlTextRenderer&) = delete;

  // Reads the TrueType files; without a bold file, bold is the regular face
  // made bold. False (and a log line) when the regular font cannot be read.
  bool LoadFonts(const std::filesystem::path& regular, const std::filesystem::path& bold);
  bool HasFonts() const { return !regular_.empty(); }

  // Where each piece of the text goes; the block is aligned in the box by
  // the caller. A text with a floor below its size (minFontSize) that does
  // not fit its box takes the largest size down to the floor that does.
  TextLayout Layout(const TextDraw& text);
  // The laid-out text as straight-alpha RGBA pixels of the block's size;
  // none when there is nothing to show. The caller frees it.
  SDL_Surface* Render(const TextDraw& text, const TextLayout& layout);

  // A face is opened for each size and weight drawn, and each holds
  // FreeType's tables and SDL_ttf's glyph cache: a game's worth of sizes
  // (texts that scale as they pop up) held some 6 MB. At most this many stay
  // open; the one used longest ago is closed for a new one.
  static constexpr size_t kMaxOpenFonts = 8;
  size_t OpenFontCount() const { return fonts_.size(); }

 private:
  struct OpenFont {
    TTF_Font* font = nullptr;
    uint64_t lastUsed = 0;
  };
  TTF_Font* Font(bool bold, int pixels);
  int Measure(const TextDraw& text, int pixels, size_t run, const std::string& piece);
  TextLayout LayoutAt(const TextDraw& text, int pixels);

  std::vector<uint8_t> regular_, bold_;
  std::map<std::pair<bool, int>, OpenFont> fonts_;
  uint64_t uses_ = 0;
};

}  // namespace engine
