// The drawing backend of the program, on SDL2's renderer: into a window
// (the GPU's with vsync, or SDL's software renderer), or headless
// into an offscreen picture through the software renderer, whose frames can
// be saved as PNG without any display. Uploaded pictures and rendered texts
// are cached and dropped once unused for a while.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/SdlTextRenderer.h"

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

// The window's renderer the player asks for (--renderer).
enum class RendererChoice { Auto, Gpu, Software };

// Which renderer a window gets, and why, for the log.
struct RendererDecision {
  bool software = false;
  std::string reason;
};

class SdlRenderBackend : public RenderBackend {
 public:
  // Cached pictures and texts unused for this many drawn frames are
  // released; those of a texture that was freed, at the next drawn frame.
  static constexpr uint64_t kEvictAfterFrames = 600;
  // A copy this big of a picture that keeps its own pixels (a stage's
  // photograph, its blocks' copies) goes sooner: uploading it again is a
  // copy from those pixels, and a window held a few stages' worth of them.
  // File-backed pictures (map tiles) keep the longer wait: theirs is a read
  // and a decode of the file.
  static constexpr size_t kLargeCopyBytes = 1024 * 1024;
  static constexpr uint64_t kEvictLargeAfterFrames = 120;

  // Auto takes the GPU renderer only where there is a GPU (gpuDevice, from
  // GpuDevice::Find: what names it, empty when there is none).
  static RendererDecision Decide(RendererChoice choice, const std::string& gpuDevice);
  // Draws into the window with the renderer Decide picks, and says in the
  // log which and why; the software one when the GPU's fails to start;
  // none (and a log line) when no renderer works.
  static std::unique_ptr<SdlRenderBackend> ForWindow(SDL_Window* window, RendererChoice choice);
  // Draws into an offscreen picture of this many pixels.
  static std::unique_ptr<SdlRenderBackend> Offscreen(int width, int height);
  ~SdlRenderBackend() override;

  // The fonts of every text: regular and bold TrueType files.
  bool LoadFonts(const std::filesystem::path& regular, const std::filesystem::path& bold) {
    return text_.LoadFonts(regular, bold);
  }

  // The file-backed pictures the frame draws that are not uploaded yet (the
  // map's tiles as they come into view) are decoded side by side on a few
  // threads, where the build has threads: the first frame at 1280 x 800
  // reads some 35 tiles, a millisecond or more each.
  void Prepare(const DrawList& frame, size_t from) override;
  static constexpr unsigned kDecoders = 8;  // at most; no more than the machine's cores
  void BeginFrame(Color clear) override;
  void Draw(const SpriteDraw& sprite) override;
  void Draw(const TextDraw& text) override;
  void Draw(const LineDraw& line) override;
  void Draw(const FillDraw& fill) override;
  // The frame's pixels read back, run through the shader on the CPU and
  // written again: SDL's renderer has no shaders of its own.
  void Draw(const ScreenPass& pass) override;
  void EndFrame() override;
  // The layer is a render target in the screen's pixel format, so that
  // showing it is one straight copy of rows.
  bool BeginLayer(int width, int height) override;
  void EndLayer() override;
  void ShowLayer(Vec2 topLeft) override;
  void DropLayer() override;
  // The last presented frame: the offscreen picture, or the window renderer's pixels.
  bool SaveScreenshot(const std::filesystem::path& file) override;

  // The renderer's name ("software", "opengl", ...), for the log.
  std::string RendererName() const;
  size_t CachedTextureCount() const { return textures_.size() + texts_.size(); }

 private:
  SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* offscreen);
  // The clip of one draw, or none; false when the clip leaves nothing to draw.
  bool ApplyClip(bool clipped, const Rect& clip);
  // Cuts an upright draw down to the part inside the visible area (the
  // clip on the screen); false when nothing of it shows.
  bool CropToVisible(SDL_Rect& src, SDL_FRect& dst) const;
  struct CachedTexture {
    SDL_Texture* texture = nullptr;  // none when the picture could not be uploaded
    int width = 0, height = 0;       // its pixels
    uint64_t revision = 0;           // the picture's revision it holds
    uint64_t lastUsed = 0;
    bool opaque = false;  // every pixel fully covers what is under it
    bool cheapAgain = false;  // large, and uploaded again from pixels kept in memory
  };
  // The pixels a picture is uploaded from: its own, an SVG's raster or a
  // bitmap's copy at the drawn size (owned: freed once uploaded). It touches
  // only that picture, so different pictures may be made side by side.
  struct Made {
    SDL_Surface* pixels = nullptr;
    SDL_Surface* owned = nullptr;
    bool opaque = false;  // every pixel fully covers what is under it
  };
  static Made MakePixels(const Texture& texture, Texture::Look look, int rasterWidth, int rasterHeight);
  void DropPrepared();
  // The picture's texture in the draw's look (and, for SVG, raster size),
  // uploaded the first time it is drawn and again after its pixels changed.
  const CachedTexture& Upload(const SpriteDraw& sprite, int rasterWidth, int rasterHeight);
  void Evict();
  // Frees the copies of textures that were freed themselves.
  void DropRetired();

  using TextureKey = std::tuple<uint64_t, Texture::Look, int, int>;
  // The size a draw's picture is uploaded at (0 x 0: its own) and its cache key.
  TextureKey KeyOf(const SpriteDraw& sprite) const;

  SDL_Renderer* renderer_;
  SDL_Surface* offscreen_;
  Rect visible_;  // the screen inside the current draw's clip, in whole pixels
  SdlTextRenderer text_;
  std::map<TextureKey, CachedTexture> textures_;
  std::map<TextureKey, Made> prepared_;  // by Prepare, for this frame's uploads
  std::map<std::string, CachedTexture> texts_;
  uint64_t frame_ = 0;
  // Pictures or copies were freed since memory was last handed back.
  bool freed_ = false;
  // A window's frame for screen passes: read back into these pixels and
  // drawn again from this texture, both kept while the size stays.
  std::vector<uint8_t> passPixels_;
  SDL_Texture* passTexture_ = nullptr;
  int passWidth_ = 0, passHeight_ = 0;
  uint32_t passFormat_ = 0;  // the screen's own, or RGBA
  SDL_Texture* layer_ = nullptr;
  int layerWidth_ = 0, layerHeight_ = 0;
  bool intoLayer_ = false;  // the draws go into the layer
  // The pictures the layer was composed of: while it is shown they are in
  // use, and stay for when the map moves and draws them again.
  std::vector<TextureKey> layerTextures_;
  uint64_t layerShown_ = 0;   // the frame it was last shown in
  bool layerFailed_ = false;  // said once in the log; no layer from then on
};

}  // namespace engine
