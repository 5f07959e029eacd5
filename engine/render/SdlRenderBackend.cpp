#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/render/DrawList.h"
#include "engine/render/GpuDevice.h"

namespace engine {

namespace {

// Pictures come and go in blocks of megabytes (a stage's photograph, its
// blocks' copies): once they are freed, the C library keeps their pages for
// the process unless told to give them back, and a window held some 30 MB
// more after ten stages than it used. Asked at most once a second, after
// pictures or their copies were freed, never every frame (a frame's own
// short-lived buffers are better reused).
void ReturnFreedMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

// A picture drawn larger than this is rasterised at this size and stretched.
constexpr int kMaxRaster = 4096;
// A bitmap drawn at less than this share of its size gets a copy at the
// drawn size.
constexpr float kShrinkBelow = 0.75f;
// Pixels of a thick line's corner may reach this far beyond its width.
constexpr float kMiterLimit = 2;

// Whether every pixel of an RGBA32 picture has full alpha.
bool Opaque(const SDL_Surface* pixels) {
  if (pixels->format->format != SDL_PIXELFORMAT_RGBA32) return !SDL_ISPIXELFORMAT_ALPHA(pixels->format->format);
  for (int y = 0; y < pixels->h; ++y) {
    const auto* row = static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch;
    for (int x = 0; x < pixels->w; ++x)
      if (row[x * 4 + 3] != 255) return false;
  }
  return true;
}

SDL_Color ToSdl(Color c) { return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)}; }

// Everything that makes two texts look different, as one cache key.
std::string TextKey(const TextDraw& text) {
  std::string key = std::to_string(std::lround(text.fontSize)) + '|' + std::to_string(int(text.horizontal)) + '|' +
                    (text.wrap ? std::to_string(std::lround(text.box.width)) : "-");
  // A text that may shrink is laid out for its whole box.
  if (text.minFontSize > 0 && text.minFontSize < text.fontSize)
    key += '<' + std::to_string(std::lround(text.minFontSize)) + '|' + std::to_string(std::lround(text.box.width)) +
           'x' + std::to_string(std::lround(text.box.height));
  for (const TextRun& run : text.runs) {
    SDL_Color c = ToSdl(run.color);
    char style[16];
    std::snprintf(style, sizeof style, "|%02x%02x%02x%02x%c", c.r, c.g, c.b, c.a, run.bold ? 'b' : 'r');
    key += style;
    key += std::to_string(run.text.size()) + ':' + run.text;
  }
  return key;
}

float Aligned(TextDraw::Align align, float start, float room, float size) {
  if (align == TextDraw::Align::Start) return start;
  if (align == TextDraw::Align::Center) return start + (room - size) / 2;
  return start + room - size;
}

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* offscreen)
    : renderer_(renderer), offscreen_(offscreen) {
#ifdef __GLIBC__
  // The pictures decoded on Prepare's threads are freed on this one: with a
  // pool of its own for each thread, those pools kept some 5 MB of freed
  // pages after ten stages that trimming did not give back. The game's few
  // threads share the one pool instead.
  mallopt(M_ARENA_MAX, 1);
#endif
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

RendererDecision SdlRenderBackend::Decide(RendererChoice choice, const std::string& gpuDevice) {
  switch (choice) {
    case RendererChoice::Gpu: return {false, "asked for with --renderer gpu"};
    case RendererChoice::Software: return {true, "asked for with --renderer software"};
    case RendererChoice::Auto: break;
  }
  if (gpuDevice.empty()) return {true, "no GPU device on this machine"};
  return {false, "GPU device " + gpuDevice};
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::ForWindow(SDL_Window* window, RendererChoice choice) {
  RendererDecision decision = Decide(choice, choice == RendererChoice::Auto ? GpuDevice::Find() : std::string());
  SDL_Renderer* renderer = nullptr;
  if (!decision.software) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) decision = {true, std::string("the GPU renderer did not start (") + SDL_GetError() + ")"};
  }
  if (decision.software) {
    // The window's pixels go straight to the display: an accelerated
    // framebuffer would start a GL rasteriser just to show them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer)
    Log::Info(std::string("window renderer: ") + (decision.software ? "software" : "GPU") + ", " + decision.reason);
  if (!renderer) {
    Log::Error(std::string("cannot draw into the window: ") + SDL_GetError());
    return nullptr;
  }
  return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(renderer, nullptr));
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::Offscreen(int width, int height) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    Log::Error(std::string("cannot create the offscreen renderer: ") + SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(renderer, surface));
}

SdlRenderBackend::~SdlRenderBackend() {
  DropPrepared();
  if (passTexture_) SDL_DestroyTexture(passTexture_);
  if (layer_) SDL_DestroyTexture(layer_);
  for (auto& [key, cached] : textures_) SDL_DestroyTexture(cached.texture);
  for (auto& [key, cached] : texts_) SDL_DestroyTexture(cached.texture);
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(offscreen_);
}

std::string SdlRenderBackend::RendererName() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
  return info.name;
}

void SdlRenderBackend::BeginFrame(Color clear) {
  ++frame_;
  // Before anything is drawn: a new board's first frame already goes
  // without the copies of the photograph it replaced.
  DropRetired();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_Color c = ToSdl(clear);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

bool SdlRenderBackend::ApplyClip(bool clipped, const Rect& clip) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  visible_ = Rect(0, 0, float(w), float(h));
  if (!clipped) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return true;
  }
  // Whole pixels that the clip covers at least in part.
  int x0 = static_cast<int>(std::floor(clip.x)), y0 = static_cast<int>(std::floor(clip.y));
  int x1 = static_cast<int>(std::ceil(clip.x + clip.width)), y1 = static_cast<int>(std::ceil(clip.y + clip.height));
  if (x1 <= x0 || y1 <= y0) return false;
  SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
  SDL_RenderSetClipRect(renderer_, &r);
  visible_ = Rect::Intersect(visible_, Rect(float(x0), float(y0), float(x1 - x0), float(y1 - y0)));
  return true;
}

bool SdlRenderBackend::CropToVisible(SDL_Rect& src, SDL_FRect& dst) const {
  const float x0 = std::max(dst.x, visible_.x), x1 = std::min(dst.x + dst.w, visible_.x + visible_.width);
  const float y0 = std::max(dst.y, visible_.y), y1 = std::min(dst.y + dst.h, visible_.y + visible_.height);
  if (x1 <= x0 || y1 <= y0) return false;
  // The source pixels under the visible part and one more on each side, so
  // that filtering at its edges reads the same neighbours as before; the
  // clip still cuts what the margin adds.
  auto crop = [](int& start, int& length, float& at, float& size, float from, float to) {
    const float scale = size / float(length);
    const int first = std::max(start, static_cast<int>(std::floor(float(start) + (from - at) / scale)) - 1);
    const int last = std::min(start + length, static_cast<int>(std::ceil(float(start) + (to - at) / scale)) + 1);
    at += float(first - start) * scale;
    size = float(last - first) * scale;
    start = first;
    length = last - first;
  };
  crop(src.x, src.w, dst.x, dst.w, x0, x1);
  crop(src.y, src.h, dst.y, dst.h, y0, y1);
  return src.w > 0 && src.h > 0;
}

SdlRenderBackend::Made SdlRenderBackend::MakePixels(const Texture& texture, Texture::Look look, int rasterWidth,
                                                    int rasterHeight) {
  Made made;
  if (texture.GetKind() == Texture::Kind::Vector) {
    made.pixels = made.owned = texture.Rasterize(rasterWidth, rasterHeight, look);
  } else {
    made.pixels = texture.Pixels(look, rasterWidth);
    if (made.pixels && rasterWidth > 0) {
      made.owned = SDL_CreateRGBSurfaceWithFormat(0, rasterWidth, rasterHeight, 32, made.pixels->format->format);
      if (made.owned && SDL_SoftStretchLinear(made.pixels, nullptr, made.owned, nullptr) == 0) {
        made.pixels = made.owned;
      } else {
        SDL_FreeSurface(made.owned);
        made.owned = nullptr;
      }
    }
  }
  made.opaque = made.pixels && Opaque(made.pixels);
  return made;
}

const SdlRenderBackend::CachedTexture& SdlRenderBackend::Upload(const SpriteDraw& sprite, int rasterWidth,
                                                                int rasterHeight) {
  const Texture& texture = *sprite.texture;
  TextureKey key{texture.Id(), sprite.look, rasterWidth, rasterHeight};
  if (intoLayer_) layerTextures_.push_back(key);
  auto it = textures_.find(key);
  SDL_Surface* pixels = nullptr;
  if (it != textures_.end()) {
    it->second.lastUsed = frame_;
    if (it->second.revision == texture.Revision()) return it->second;
    // New pixels of the same size (a video frame) go into the texture it has.
    pixels = texture.Pixels(sprite.look);
    it->second.revision = texture.Revision();
    if (it->second.texture && pixels && pixels->w == it->second.width && pixels->h == it->second.height &&
        SDL_UpdateTexture(it->second.texture, nullptr, pixels->pixels, pixels->pitch) == 0)
      return it->second;
    SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
  }
  Made made;
  if (pixels) {
    made = {pixels, nullptr, Opaque(pixels)};
  } else if (auto ready = prepared_.find(key); ready != prepared_.end()) {
    made = ready->second;
    prepared_.erase(ready);
  } else {
    made = MakePixels(texture, sprite.look, rasterWidth, rasterHeight);
  }
  pixels = made.pixels;
  SDL_Texture* uploaded = pixels ? SDL_CreateTextureFromSurface(renderer_, pixels) : nullptr;
  if (!uploaded) {
    Log::Warning("cannot upload the picture " + texture.Name() + ": " + SDL_GetError());
    // Kept as a failure, so that the log does not repeat it every frame.
  } else {
    SDL_SetTextureScaleMode(uploaded, SDL_ScaleModeLinear);
  }
  int width = pixels ? pixels->w : 0, height = pixels ? pixels->h : 0;
  const bool opaque = made.opaque;
  SDL_FreeSurface(made.owned);
  // A file-backed picture lives on in the uploaded texture only.
  if (texture.Streamed()) texture.ReleasePixels();
  const bool cheapAgain = !texture.Streamed() && size_t(width) * size_t(height) * 4 >= kLargeCopyBytes;
  return textures_[key] = {uploaded, width, height, texture.Revision(), frame_, opaque, cheapAgain};
}

SdlRenderBackend::TextureKey SdlRenderBackend::KeyOf(const SpriteDraw& sprite) const {
  const Texture& texture = *sprite.texture;
  Rect source = sprite.source.Empty() ? Rect(0, 0, float(texture.Width()), float(texture.Height())) : sprite.source;
  const float w = std::fabs(sprite.size.x), h = std::fabs(sprite.size.y);
  int rasterWidth = 0, rasterHeight = 0;
  const float wanted = std::max(w / source.width, h / source.height);
  // An SVG is rasterised at the size it covers on screen, so it stays
  // sharp. A bitmap drawn much smaller than its pixels (a block's
  // photograph, a reference picture, a map tile) gets a copy at that size
  // too, filtered from all of its pixels: SDL's software renderer otherwise
  // shrinks it through temporary copies at every draw (a 100-block board
  // several times slower, a third of a map frame), and either renderer
  // samples only some of its pixels, so that a thin light line in a tile's
  // picture showed at full strength across the map. A file-backed tile is
  // read from its file again for each new size, which the steps below keep
  // to a few while zooming.
  const bool shrunk = texture.GetKind() == Texture::Kind::Bitmap && wanted < kShrinkBelow;
  if (texture.GetKind() == Texture::Kind::Vector || shrunk) {
    // The width goes up in steps of an eighth to a sixteenth of it, so that
    // a bouncing or zooming picture reuses a few rasters instead of
    // rasterising again every frame.
    float scale =
        std::min({wanted, float(kMaxRaster) / float(texture.Width()), float(kMaxRaster) / float(texture.Height())});
    int width = std::max(1, static_cast<int>(std::ceil(texture.Width() * scale)));
    int step = std::max(4, static_cast<int>(std::bit_floor(unsigned(width))) / 8);
    rasterWidth = std::min(kMaxRaster, (width + step - 1) / step * step);
    rasterHeight = std::max(1, static_cast<int>(std::lround(texture.Height() * float(rasterWidth) / texture.Width())));
  }
  return {texture.Id(), sprite.look, rasterWidth, rasterHeight};
}

void SdlRenderBackend::Prepare(const DrawList& frame, size_t from) {
  if (!Threads::Available()) return;
  std::vector<const SpriteDraw*> due;
  std::vector<uint64_t> seen;
  for (size_t i = from; i < frame.CommandCount(); ++i) {
    if (!frame.SpriteOf(i)) continue;
    const SpriteDraw& sprite = *frame.SpriteOf(i);
    const Texture* texture = sprite.texture;
    if (!texture || !texture->Streamed() || texture->HasPixels() || sprite.size.x == 0 || sprite.size.y == 0) continue;
    if (std::find(seen.begin(), seen.end(), texture->Id()) != seen.end() || textures_.count(KeyOf(sprite))) continue;
    seen.push_back(texture->Id());
    due.push_back(&sprite);
  }
  if (due.size() < 2) return;
  // Each thread takes the next picture; each picture is its own, and Upload
  // then finds its pixels decoded at the size it asks for.
  std::vector<Made> made(due.size());
  std::atomic<size_t> next = 0;
  auto decode = [&] {
    for (size_t i; (i = next++) < due.size();) {
      const auto [id, look, width, height] = KeyOf(*due[i]);
      made[i] = MakePixels(*due[i]->texture, look, width, height);
    }
  };
  const size_t threads = std::min<size_t>({kDecoders, size_t(std::max(1, SDL_GetCPUCount())), due.size()});
  // SDL's own threads: what SDL keeps for a thread (its last error, set by
  // a file that does not decode) is freed when one of them ends.
  auto run = [](void* work) {
    (*static_cast<decltype(decode)*>(work))();
    return 0;
  };
  std::vector<SDL_Thread*> helpers;
  for (size_t n = 1; n < threads; ++n)
    if (SDL_Thread* helper = SDL_CreateThread(run, "decoder", &decode)) helpers.push_back(helper);
  decode();
  for (SDL_Thread* helper : helpers) SDL_WaitThread(helper, nullptr);
  for (size_t i = 0; i < due.size(); ++i) prepared_[KeyOf(*due[i])] = made[i];
  // The decoders' buffers are freed once uploaded: their pages go back.
  freed_ |= threads > 1;
}

void SdlRenderBackend::DropPrepared() {
  for (auto& [key, made] : prepared_) SDL_FreeSurface(made.owned);
  prepared_.clear();
}

void SdlRenderBackend::Draw(const SpriteDraw& sprite) {
  if (!sprite.texture || sprite.size.x == 0 || sprite.size.y == 0) return;
  const Texture& texture = *sprite.texture;
  Rect source = sprite.source.Empty() ? Rect(0, 0, float(texture.Width()), float(texture.Height())) : sprite.source;
  const float w = std::fabs(sprite.size.x), h = std::fabs(sprite.size.y);

  const auto [id, look, rasterWidth, rasterHeight] = KeyOf(sprite);
  const CachedTexture& uploaded = Upload(sprite, rasterWidth, rasterHeight);
  if (!uploaded.texture || !ApplyClip(sprite.clipped, sprite.clip)) return;

  // The source rectangle is in the picture's natural pixels; a raster has its own.
  const float sx = float(uploaded.width) / float(texture.Width()),
              sy = float(uploaded.height) / float(texture.Height());
  SDL_Rect src{static_cast<int>(std::lround(source.x * sx)), static_cast<int>(std::lround(source.y * sy)),
               std::max(1, static_cast<int>(std::lround(source.width * sx))),
               std::max(1, static_cast<int>(std::lround(source.height * sy)))};
  SDL_FRect dst{sprite.center.x - w / 2, sprite.center.y - h / 2, w, h};
  SDL_Color tint = ToSdl(sprite.tint);
  SDL_SetTextureColorMod(uploaded.texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(uploaded.texture, tint.a);
  // An opaque picture drawn upright and untinted covers what is under it:
  // copied, not blended, which saves SDL's software renderer a read and a
  // mix of every pixel under a full-screen map.
  const bool covers = uploaded.opaque && tint.a == 255 && sprite.angle == 0;
  SDL_SetTextureBlendMode(uploaded.texture, covers ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  int flip = (sprite.size.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (sprite.size.y < 0 ? SDL_FLIP_VERTICAL : 0);
  // Only the part that shows is sent: SDL's software renderer scales all of
  // a picture that runs past the screen's edge, and a block's photograph is
  // the whole board's, cut down to one cell by its mask.
  if (sprite.angle == 0 && flip == 0 && !CropToVisible(src, dst)) return;
  SDL_RenderCopyExF(renderer_, uploaded.texture, &src, &dst, sprite.angle, nullptr,
                    static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderBackend::Draw(const TextDraw& text) {
  if (text.runs.empty() || text.fontSize <= 0) return;
  std::string key = TextKey(text);
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    CachedTexture cached;
    if (text_.HasFonts()) {
      TextLayout layout = text_.Layout(text);
      if (SDL_Surface* pixels = text_.Render(text, layout)) {
        cached.texture = SDL_CreateTextureFromSurface(renderer_, pixels);
        cached.width = pixels->w;
        cached.height = pixels->h;
        SDL_FreeSurface(pixels);
        if (cached.texture) SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
      }
    }
    it = texts_.emplace(key, cached).first;
  }
  it->second.lastUsed = frame_;
  if (!it->second.texture || !ApplyClip(text.clipped, text.clip)) return;
  // Whole pixels and the picture's own size: one texel per pixel keeps the letters crisp.
  SDL_Rect dst{
      static_cast<int>(std::lround(Aligned(text.horizontal, text.box.x, text.box.width, float(it->second.width)))),
      static_cast<int>(std::lround(Aligned(text.vertical, text.box.y, text.box.height, float(it->second.height)))),
      it->second.width, it->second.height};
  SDL_RenderCopy(renderer_, it->second.texture, nullptr, &dst);
}

void SdlRenderBackend::Draw(const LineDraw& line) {
  const size_t n = line.points.size();
  if (n < 2) return;
  std::vector<float> along(n, 0);
  for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Vec2::Distance(line.points[i - 1], line.points[i]);
  const float total = along.back();
  if (total <= 0) return;

  auto normalOf = [&](size_t a, size_t b) {
    Vec2 d = line.points[b] - line.points[a];
    float length = d.Length();
    return length > 0 ? Vec2{-d.y / length, d.x / length} : Vec2{0, 0};
  };
  // A strip of two vertices per point, offset along the mitred normal, its
  // width and colour following the distance along the line.
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    Vec2 before = i > 0 ? normalOf(i - 1, i) : normalOf(i, i + 1);
    Vec2 after = i + 1 < n ? normalOf(i, i + 1) : before;
    Vec2 miter = before + after;
    float length = miter.Length();
    miter = length > 0 ? miter / length : before;
    float cosine = miter.x * before.x + miter.y * before.y;
    float t = along[i] / total;
    float half = (line.startWidth + (line.endWidth - line.startWidth) * t) / 2;
    float reach = half / std::max(cosine, 1 / kMiterLimit);
    SDL_Color c = ToSdl(Color::Lerp(line.startColor, line.endColor, t));
    Vec2 p = line.points[i];
    vertices.push_back({{p.x + miter.x * reach, p.y + miter.y * reach}, c, {0, 0}});
    vertices.push_back({{p.x - miter.x * reach, p.y - miter.y * reach}, c, {0, 0}});
  }
  std::vector<int> indices;
  indices.reserve((n - 1) * 6);
  for (int i = 0; i + 1 < static_cast<int>(n); ++i) {
    int a = 2 * i;
    indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

void SdlRenderBackend::Draw(const FillDraw& fill) {
  if (fill.rect.Empty() || !ApplyClip(fill.clipped, fill.clip)) return;
  SDL_Color c = ToSdl(fill.color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  // An opaque fill (the map's sea, a full-screen one) is written, not blended.
  SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_FRect r{fill.rect.x, fill.rect.y, fill.rect.width, fill.rect.height};
  SDL_RenderFillRectF(renderer_, &r);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::Draw(const ScreenPass& pass) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (offscreen_) {
    // The software renderer draws straight into the surface.
    SDL_RenderFlush(renderer_);
    SDL_LockSurface(offscreen_);
    for (int y = 0; y < offscreen_->h; ++y) {
      auto* row = static_cast<uint8_t*>(offscreen_->pixels) + y * offscreen_->pitch;
      for (int x = 0; x < offscreen_->w; ++x) pass.Apply(row + x * 4);
    }
    SDL_UnlockSurface(offscreen_);
    return;
  }
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  if (!passTexture_ || w != passWidth_ || h != passHeight_) {
    if (passTexture_) SDL_DestroyTexture(passTexture_);
    // Read back and written again in the screen's own format where it is
    // one of four bytes: SDL's software renderer then copies the rows as
    // they are, where RGBA cost a conversion of every pixel each way (a
    // few milliseconds a frame at 1920 x 1080).
    passFormat_ = SDL_PIXELFORMAT_RGBA32;
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) {
      const Uint32 own = SDL_GetWindowPixelFormat(window);
      if (SDL_BYTESPERPIXEL(own) == 4 && !SDL_ISPIXELFORMAT_INDEXED(own)) passFormat_ = own;
    }
    passTexture_ = SDL_CreateTexture(renderer_, passFormat_, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!passTexture_ && passFormat_ != SDL_PIXELFORMAT_RGBA32) {
      passFormat_ = SDL_PIXELFORMAT_RGBA32;
      passTexture_ = SDL_CreateTexture(renderer_, passFormat_, SDL_TEXTUREACCESS_STREAMING, w, h);
    }
    passWidth_ = w;
    passHeight_ = h;
    passPixels_.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    if (!passTexture_) Log::Error(std::string("cannot make the screen pass's picture: ") + SDL_GetError());
  }
  if (!passTexture_) return;
  if (SDL_RenderReadPixels(renderer_, nullptr, passFormat_, passPixels_.data(), w * 4) != 0) return;
  // Where each colour's byte lies in a pixel of that format, in memory.
  SDL_PixelFormat* format = SDL_AllocFormat(passFormat_);
  if (!format) return;
  auto byteOf = [](Uint32 mask) {
    const int shift = std::countr_zero(mask) / 8;
    return SDL_BYTEORDER == SDL_LIL_ENDIAN ? shift : 3 - shift;
  };
  const int red = byteOf(format->Rmask), green = byteOf(format->Gmask), blue = byteOf(format->Bmask);
  SDL_FreeFormat(format);
  for (size_t i = 0; i < passPixels_.size(); i += 4) pass.Apply(&passPixels_[i], red, green, blue);
  SDL_UpdateTexture(passTexture_, nullptr, passPixels_.data(), w * 4);
  SDL_SetTextureBlendMode(passTexture_, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, passTexture_, nullptr, nullptr);
}

bool SdlRenderBackend::BeginLayer(int w, int h) {
  if (layerFailed_ || w <= 0 || h <= 0) return false;
  if (!layer_ || w != layerWidth_ || h != layerHeight_) {
    DropLayer();
    // The screen's own format where the renderer draws into it, so that
    // SDL's software renderer shows the layer with a plain copy of rows.
    Uint32 format = offscreen_ ? offscreen_->format->format : Uint32{SDL_PIXELFORMAT_ARGB8888};
    if (SDL_Window* window = offscreen_ ? nullptr : SDL_RenderGetWindow(renderer_)) {
      SDL_RendererInfo info;
      const Uint32 own = SDL_GetWindowPixelFormat(window);
      if (SDL_GetRendererInfo(renderer_, &info) == 0)
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
          if (info.texture_formats[i] == own) format = own;
    }
    layer_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!layer_) {
      Log::Warning(std::string("cannot keep the still part of the screen: ") + SDL_GetError());
      layerFailed_ = true;
      return false;
    }
    SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
    layerWidth_ = w;
    layerHeight_ = h;
  }
  layerTextures_.clear();
  intoLayer_ = SDL_SetRenderTarget(renderer_, layer_) == 0;
  return intoLayer_;
}

void SdlRenderBackend::EndLayer() {
  SDL_SetRenderTarget(renderer_, nullptr);
  intoLayer_ = false;
}

void SdlRenderBackend::ShowLayer(Vec2 topLeft) {
  if (!layer_) return;
  layerShown_ = frame_;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_FRect dst{topLeft.x, topLeft.y, float(layerWidth_), float(layerHeight_)};
  SDL_RenderCopyF(renderer_, layer_, nullptr, &dst);
}

void SdlRenderBackend::DropLayer() {
  if (layer_) SDL_DestroyTexture(layer_);
  layer_ = nullptr;
  layerWidth_ = layerHeight_ = 0;
  layerTextures_.clear();
}

void SdlRenderBackend::EndFrame() {
  // What was made for a draw the frame did not reach is not kept.
  DropPrepared();
  SDL_RenderPresent(renderer_);
  if (frame_ % 60 != 0) return;
  Evict();
  if (freed_) ReturnFreedMemory();
  freed_ = false;
}

void SdlRenderBackend::Evict() {
  auto stale = [this](const auto& entry) {
    const uint64_t after = entry.second.cheapAgain ? kEvictLargeAfterFrames : kEvictAfterFrames;
    if (frame_ - entry.second.lastUsed <= after) return false;
    SDL_DestroyTexture(entry.second.texture);
    return true;
  };
  // Showing the layer uses the pictures it was composed of.
  for (const TextureKey& key : layerTextures_)
    if (auto it = textures_.find(key); it != textures_.end())
      it->second.lastUsed = std::max(it->second.lastUsed, layerShown_);
  const size_t before = textures_.size() + texts_.size();
  std::erase_if(textures_, stale);
  std::erase_if(texts_, stale);
  freed_ |= textures_.size() + texts_.size() < before;
}

void SdlRenderBackend::DropRetired() {
  std::vector<uint64_t> retired = Texture::TakeRetiredIds();
  if (retired.empty()) return;
  // The pictures' own pixels went with them, copied or not.
  freed_ = true;
  std::sort(retired.begin(), retired.end());
  std::erase_if(textures_, [&](const auto& entry) {
    if (!std::binary_search(retired.begin(), retired.end(), std::get<0>(entry.first))) return false;
    SDL_DestroyTexture(entry.second.texture);
    return true;
  });
}

bool SdlRenderBackend::SaveScreenshot(const std::filesystem::path& file) {
  SDL_Surface* frame = offscreen_;
  if (!frame) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (frame && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, frame->pixels, frame->pitch) != 0) {
      SDL_FreeSurface(frame);
      frame = nullptr;
    }
  }
  bool saved = frame && IMG_SavePNG(frame, file.string().c_str()) == 0;
  if (!saved) Log::Error("cannot save the screenshot " + file.string() + ": " + SDL_GetError());
  if (frame != offscreen_) SDL_FreeSurface(frame);
  return saved;
}

}  // namespace engine
