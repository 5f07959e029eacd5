#include "engine/render/SdlTextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Beyond this a "font size" is a mistake, not a heading.
constexpr int kMaxFontPixels = 512;

// One character of a run: its UTF-8 bytes, and how a line may break by it.
struct Glyph {
  std::string bytes;
  size_t run;
  bool space, newline, cjk;
};

bool IsCjk(uint32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

// Splits text into characters; a malformed byte becomes U+FFFD, so that a
// bad text from outside still shows and never reaches the font half-read.
void AppendGlyphs(const std::string& text, size_t run, std::vector<Glyph>& out) {
  for (size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool valid = length > 0 && i + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) {
      auto c = static_cast<unsigned char>(text[i + k]);
      valid = (c & 0xC0) == 0x80;
      code = code << 6 | (c & 0x3F);
    }
    if (!valid) {
      out.push_back({"\xEF\xBF\xBD", run, false, false, false});
      ++i;
      continue;
    }
    bool newline = code == '\n';
    bool space = code == ' ' || code == '\t' || code == 0x3000;
    if (code != '\r')
      out.push_back({space ? std::string(" ") : text.substr(i, length), run, space, newline, IsCjk(code)});
    i += length;
  }
}

// Straight-alpha "over": a glyph picture onto the text's picture.
void Composite(SDL_Surface* glyphs, SDL_Surface* target, int x0, int y0, float alpha) {
  SDL_LockSurface(glyphs);
  SDL_LockSurface(target);
  for (int y = 0; y < glyphs->h; ++y) {
    int ty = y0 + y;
    if (ty < 0 || ty >= target->h) continue;
    auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(glyphs->pixels) + y * glyphs->pitch);
    auto* dst = static_cast<Uint8*>(target->pixels) + ty * target->pitch;
    for (int x = 0; x < glyphs->w; ++x) {
      int tx = x0 + x;
      if (tx < 0 || tx >= target->w) continue;
      Uint32 p = src[x];  // ARGB8888
      float sa = float(p >> 24) / 255.0f * alpha;
      if (sa <= 0) continue;
      Uint8* d = dst + tx * 4;  // RGBA32: bytes R, G, B, A
      float da = d[3] / 255.0f;
      float oa = sa + da * (1 - sa);
      const float sc[3] = {float((p >> 16) & 0xFF), float((p >> 8) & 0xFF), float(p & 0xFF)};
      for (int c = 0; c < 3; ++c) d[c] = static_cast<Uint8>(std::lround((sc[c] * sa + d[c] * da * (1 - sa)) / oa));
      d[3] = static_cast<Uint8>(std::lround(oa * 255));
    }
  }
  SDL_UnlockSurface(target);
  SDL_UnlockSurface(glyphs);
}

bool ReadFile(const std::filesystem::path& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}

}  // namespace

SdlTextRenderer::SdlTextRenderer() {
  if (TTF_Init() != 0) Log::Error(std::string("cannot start the font library: ") + TTF_GetError());
}

SdlTextRenderer::~SdlTextRenderer() {
  for (auto& [key, open] : fonts_) TTF_CloseFont(open.font);
  TTF_Quit();
}

bool SdlTextRenderer::LoadFonts(const std::filesystem::path& regular, const std::filesystem::path& bold) {
  for (auto& [key, open] : fonts_) TTF_CloseFont(open.font);
  fonts_.clear();
  regular_.clear();
  bold_.clear();
  if (!ReadFile(regular, regular_)) {
    Log::Error("cannot read the font " + regular.string() + "; text is not drawn");
    regular_.clear();
    return false;
  }
  if (!bold.empty() && !ReadFile(bold, bold_)) {
    Log::Warning("cannot read the bold font " + bold.string() + "; bold text uses the regular face");
    bold_.clear();
  }
  return true;
}

TTF_Font* SdlTextRenderer::Font(bool bold, int pixels) {
  pixels = std::clamp(pixels, 1, kMaxFontPixels);
  auto key = std::make_pair(bold, pixels);
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    it->second.lastUsed = ++uses_;
    return it->second.font;
  }
  if (regular_.empty()) return nullptr;
  if (fonts_.size() >= kMaxOpenFonts) {
    auto oldest = std::min_element(fonts_.begin(), fonts_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
    TTF_CloseFont(oldest->second.font);
    fonts_.erase(oldest);
  }
  const std::vector<uint8_t>& bytes = bold && !bold_.empty() ? bold_ : regular_;
  // The font bytes stay with this renderer; FreeType reads them in place.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixels) : nullptr;
  if (!font) {
    Log::Error(std::string("cannot open the font: ") + TTF_GetError());
    return nullptr;
  }
  if (bold && bold_.empty()) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts_[key] = {font, ++uses_};
  return font;
}

int SdlTextRenderer::Measure(const TextDraw& text, int pixels, size_t run, const std::string& piece) {
  int w = 0, h = 0;
  TTF_Font* font = Font(text.runs[run].bold, pixels);
  if (!font || TTF_SizeUTF8(font, piece.c_str(), &w, &h) != 0) return 0;
  return w;
}

TextLayout SdlTextRenderer::Layout(const TextDraw& text) {
  const int largest = static_cast<int>(std::lround(text.fontSize));
  TextLayout layout = LayoutAt(text, largest);
  // The floor is the size the text has without scaling: rounded the same way.
  const int floor = std::max(1, static_cast<int>(std::lround(text.minFontSize)));
  if (text.minFontSize <= 0 || floor >= largest) return layout;
  // A pixel of rounding either way is no overflow.
  auto fits = [&](const TextLayout& l) {
    return !l.brokenWord && l.width <= text.box.width + 1 && l.height <= text.box.height + 1;
  };
  if (fits(layout)) return layout;
  // The largest size that fits, by halving the range (a smaller size never
  // needs more room); the floor when none does.
  TextLayout best = LayoutAt(text, floor);
  if (!fits(best)) return best;
  int low = floor, high = largest;  // low fits, high does not
  while (high - low > 1) {
    const int middle = (low + high) / 2;
    TextLayout tried = LayoutAt(text, middle);
    if (fits(tried)) {
      low = middle;
      best = std::move(tried);
    } else {
      high = middle;
    }
  }
  return best;
}

TextLayout SdlTextRenderer::LayoutAt(const TextDraw& text, int pixels) {
  TextLayout layout;
  layout.fontPixels = pixels;
  TTF_Font* regular = Font(false, pixels);
  if (!regular) return layout;
  const int lineSkip = TTF_FontLineSkip(regular);
  const float maxWidth = text.wrap ? std::max(1.0f, text.box.width) : INFINITY;

  std::vector<Glyph> glyphs;
  for (size_t r = 0; r < text.runs.size(); ++r) AppendGlyphs(text.runs[r].text, r, glyphs);

  // Breaks fall before and after spaces and CJK characters; the letters of
  // a word stay together, across runs too ("<b>Wor</b>ld").
  std::vector<std::vector<Glyph>> lines(1);
  // A line's width as it is drawn: stretches of one run measured whole, so
  // that kerning inside them holds. Letters measured one by one add up a few
  // per cent narrower, and a line broken by their sum ran past its box.
  auto drawnWidth = [&](const std::vector<Glyph>& line) {
    int width = 0;
    for (size_t k = 0; k < line.size();) {
      std::string piece;
      size_t run = line[k].run;
      for (; k < line.size() && line[k].run == run; ++k) piece += line[k].bytes;
      width += Measure(text, pixels, run, piece);
    }
    return width;
  };
  auto fits = [&](std::vector<Glyph> line, const Glyph* from, const Glyph* to) {
    line.insert(line.end(), from, to);
    return drawnWidth(line) <= maxWidth;
  };
  bool wrapped = false;  // the current line began where a long one was wrapped
  auto newLine = [&](bool byWrap) {
    wrapped = byWrap;
    while (!lines.back().empty() && lines.back().back().space) lines.back().pop_back();
    lines.emplace_back();
  };
  for (size_t i = 0; i < glyphs.size();) {
    const Glyph& g = glyphs[i];
    if (g.newline || g.space) {
      if (g.newline) newLine(false);
      // A wrapped line starts at its first letter.
      else if (!lines.back().empty() || !wrapped)
        lines.back().push_back(g);
      ++i;
      continue;
    }
    size_t end = i + 1;
    if (!g.cjk)
      while (end < glyphs.size() && !glyphs[end].space && !glyphs[end].newline && !glyphs[end].cjk) ++end;
    bool lineHasLetters =
        std::any_of(lines.back().begin(), lines.back().end(), [](const Glyph& x) { return !x.space; });
    if (lineHasLetters && !fits(lines.back(), &glyphs[i], &glyphs[0] + end)) newLine(true);
    if (fits(lines.back(), &glyphs[i], &glyphs[0] + end)) {
      lines.back().insert(lines.back().end(), glyphs.begin() + i, glyphs.begin() + end);
    } else {
      // Only a word longer than a whole line is broken between its letters.
      layout.brokenWord = layout.brokenWord || end - i > 1;
      for (size_t k = i; k < end; ++k) {
        if (!lines.back().empty() && !fits(lines.back(), &glyphs[k], &glyphs[k] + 1)) newLine(true);
        lines.back().push_back(glyphs[k]);
      }
    }
    i = end;
  }
  while (!lines.back().empty() && lines.back().back().space) lines.back().pop_back();

  // Stretches of one run are measured whole, so that kerning inside them holds.
  std::vector<std::vector<TextPiece>> placed;
  for (auto& line : lines) {
    auto& pieces = placed.emplace_back();
    for (const Glyph& g : line) {
      if (pieces.empty() || pieces.back().run != g.run) pieces.push_back({"", g.run, 0, 0, 0});
      pieces.back().text += g.bytes;
    }
    int x = 0;
    for (auto& p : pieces) {
      p.width = Measure(text, pixels, p.run, p.text);
      p.x = x;
      x += p.width;
    }
    layout.width = std::max(layout.width, x);
  }
  layout.lineCount = static_cast<int>(placed.size());
  layout.height = (layout.lineCount - 1) * lineSkip + std::max(lineSkip, TTF_FontHeight(regular));
  for (size_t l = 0; l < placed.size(); ++l) {
    int lineWidth = placed[l].empty() ? 0 : placed[l].back().x + placed[l].back().width;
    int shift = text.horizontal == TextDraw::Align::Start    ? 0
                : text.horizontal == TextDraw::Align::Center ? (layout.width - lineWidth) / 2
                                                             : layout.width - lineWidth;
    for (auto& p : placed[l]) {
      p.x += shift;
      p.y = static_cast<int>(l) * lineSkip;
      if (p.text.find_first_not_of(' ') != std::string::npos) layout.pieces.push_back(std::move(p));
    }
  }
  return layout;
}

SDL_Surface* SdlTextRenderer::Render(const TextDraw& text, const TextLayout& layout) {
  if (layout.pieces.empty() || layout.width <= 0 || layout.height <= 0) return nullptr;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!target) return nullptr;
  SDL_FillRect(target, nullptr, 0);
  const int pixels = layout.fontPixels;
  for (const TextPiece& piece : layout.pieces) {
    const TextRun& run = text.runs[piece.run];
    TTF_Font* font = Font(run.bold, pixels);
    if (!font) continue;
    SDL_Color color{Color::ToByte(run.color.r), Color::ToByte(run.color.g), Color::ToByte(run.color.b), 255};
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, piece.text.c_str(), color);
    if (!glyphs) continue;
    Composite(glyphs, target, piece.x, piece.y, std::clamp(run.color.a, 0.0f, 1.0f));
    SDL_FreeSurface(glyphs);
  }
  return target;
}

}  // namespace engine
