// A decoded picture: a bitmap (PNG, JPEG) kept as RGBA pixels, or a vector
// picture (SVG) kept as its source and rasterised at the size it is drawn.
// Backends upload what they need; tests only ever read the size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SDL_Surface;

namespace engine {

class Texture {
 public:
  enum class Kind { Bitmap, Vector };
  // The second look of a texture: its own colours, or grey.
  enum class Look { Color, Grey };

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Takes ownership of the surface; none when it cannot be converted.
  static std::shared_ptr<Texture> FromSurface(std::string name, SDL_Surface* surface);
  // A texture made in code, filled with one colour (placeholders, tests).
  static std::shared_ptr<Texture> Solid(std::string name, int width, int height, uint32_t rgba);
  // A texture kGradientWidth pixels wide running from the top colour to the
  // bottom one (0xRRGGBBAA each), for backdrops stretched over the screen.
  // Wide enough that the part of it a screen shows is a few whole columns:
  // SDL's software renderer is slow to stretch pixels that reach far past
  // the screen's edge.
  static constexpr int kGradientWidth = 64;
  static std::shared_ptr<Texture> VerticalGradient(std::string name, uint32_t top, uint32_t bottom, int height);
  // Keeps the SVG source; none when it does not rasterise.
  static std::shared_ptr<Texture> FromSvg(std::string name, std::vector<uint8_t> source);
  // A bitmap of a known size whose pixels stay in the file until a backend
  // first asks for them, and are dropped again once it has uploaded them
  // (ReleasePixels): a big picture cut into tiles costs memory only for the
  // tiles drawn, and only on the GPU. Asked again (a backend evicted its
  // copy), the file is read again.
  static std::shared_ptr<Texture> FromFile(std::string name, std::filesystem::path file, int width, int height);
  // The same, of the size of pixels already decoded from the file, which it
  // takes and keeps until the first upload; none when they cannot be converted.
  static std::shared_ptr<Texture> FromFile(std::string name, std::filesystem::path file, SDL_Surface* decoded);

  const std::string& Name() const { return name_; }
  Kind GetKind() const { return kind_; }
  // Natural size in pixels (an SVG's own size).
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Unique for the life of the process, for backends' caches.
  uint64_t Id() const { return id_; }
  // The ids of textures freed since the last call (none before the first),
  // so that a backend frees its copies of them at once: a photograph's
  // uploaded copies are as big as the photograph.
  static std::vector<uint64_t> TakeRetiredIds();
  // Rises each time the bitmap's pixels are rewritten in place, so backends
  // upload them again instead of drawing what they cached.
  uint64_t Revision() const { return revision_; }
  // The colour pixels were rewritten (a video frame): the grey look is made
  // again when next asked for, and backends upload the new pixels.
  void PixelsChanged();
  // One pixel of a bitmap as 0xRRGGBBAA, for checks of decoded pictures;
  // 0 outside it and for a vector picture.
  uint32_t PixelAt(int x, int y) const;

  // RGBA32 pixels of a bitmap in the given look; the grey look is made the
  // first time it is asked for and kept. None for a vector picture, and for
  // a file-backed one whose file does not decode (logged once).
  // A file-backed JPEG asked for at least leastWidth pixels across is
  // decoded at a half, a quarter or an eighth of its size where that is
  // still as wide (the map's tiles on the title are drawn at about a third
  // of theirs): a fraction of the work and of the memory. 0 asks for all.
  SDL_Surface* Pixels(Look look = Look::Color, int leastWidth = 0) const;
  // File-backed (FromFile): the backend drops the pixels after uploading.
  bool Streamed() const { return !file_.empty(); }
  // Frees the decoded pixels of a file-backed bitmap; the next Pixels reads
  // the file again. Nothing for other textures.
  void ReleasePixels() const;
  bool HasPixels() const { return pixels_ != nullptr; }
  // A vector picture rasterised at this size, for the caller to upload and
  // free: a backend keeps its own copy, and a second one here would double
  // what the screens' pictures cost.
  SDL_Surface* Rasterize(int width, int height, Look look = Look::Color) const;

 private:
  Texture(std::string name, Kind kind, int width, int height);
  static SDL_Surface* MakeGrey(SDL_Surface* source);

  std::string name_;
  Kind kind_;
  int width_;
  int height_;
  uint64_t id_;
  uint64_t revision_ = 0;
  mutable SDL_Surface* pixels_ = nullptr;
  mutable SDL_Surface* grey_ = nullptr;
  std::filesystem::path file_;
  mutable bool unreadable_ = false;
  std::vector<uint8_t> svg_;
};

}  // namespace engine
