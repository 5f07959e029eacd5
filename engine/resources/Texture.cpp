/*
 * Creates textures from surfaces, colours, SVG sources or files, and hands out their pixels on
 * request. A bitmap holds RGBA32 surfaces, and the grey look is derived from the colour one. A
 * file-backed bitmap may drop both and have Pixels decode them again, at a reduced size if the
 * caller needs less. A vector picture holds only its source, and Rasterize gives the caller a new
 * surface each time. A freed texture leaves its id in a shared, locked list, which TakeRetiredIds
 * empties.
 */
#include "engine/resources/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>
#include <jpeglib.h>
#include <setjmp.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Starts at 1, so 0 is not given to the first texture. Atomic, so that textures made on different
// threads do not share an id.
std::atomic<uint64_t> nextTextureId{1};

// Ids of textures freed since a backend last asked; kept only once one has.
struct Retired {
  // Guards both fields below.
  std::mutex mutex;
  // Stays false until the first TakeRetiredIds call; without it the list would grow for ever in a
  // program where nobody collects the ids.
  bool collecting = false;
  std::vector<uint64_t> ids;
};
Retired& RetiredTextures() {
  static Retired retired;
  return retired;
}
// The size an SVG declares on its <svg> element (width="W" height="H", in
// pixels); false when it declares none.
bool DeclaredSize(const std::vector<uint8_t>& source, int& width, int& height) {
  std::string_view text(reinterpret_cast<const char*>(source.data()), source.size());
  size_t open = text.find("<svg");
  size_t close = open == std::string_view::npos ? open : text.find('>', open);
  if (close == std::string_view::npos) return false;
  std::string_view tag = text.substr(open, close - open);
  // The names passed in begin with a space and end with the opening quote, so stroke-width="2" is
  // not taken for the width. From width="640" it reads 640, and from width="12.5" it reads 12.
  auto read = [&](std::string_view name, int& out) {
    size_t at = tag.find(name);
    if (at == std::string_view::npos) return false;
    at += name.size();
    int value = 0;
    size_t digits = 0;
    // Six digits at most keep the value far from overflow. A seventh digit is then found where the
    // quote or point should be, and the size counts as undeclared.
    while (at + digits < tag.size() && tag[at + digits] >= '0' && tag[at + digits] <= '9' && digits < 6)
      value = value * 10 + (tag[at + digits++] - '0');
    // Plain pixels only: a unit or a percentage leaves it to the loader.
    if (digits == 0 || at + digits >= tag.size() || (tag[at + digits] != '"' && tag[at + digits] != '.')) return false;
    out = value;
    return value > 0;
  };
  return read(" width=\"", width) && read(" height=\"", height);
}

bool IsJpeg(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".jpg" || ext == ".jpeg";
}

// The JPEG library reports a damaged file by calling error_exit, which must
// not return: it jumps back to the decode instead.
struct JpegError {
  // Has to stay the first member: JumpBack is given a pointer to it and casts that to the whole
  // JpegError.
  jpeg_error_mgr manager;
  jmp_buf back;
};

void JumpBack(j_common_ptr info) { longjmp(reinterpret_cast<JpegError*>(info->err)->back, 1); }

// A JPEG decoded at 1/denominator of its size (1, 2, 4 or 8) into RGBA32;
// none when the file does not decode. Nothing between the setjmp and the
// decode's end owns memory the jump would leak but the surface, freed there.
SDL_Surface* DecodeJpeg(const std::vector<uint8_t>& bytes, int denominator) {
  // Zeroed, so that the cleanup after an early jump finds null pointers instead of stray ones.
  jpeg_decompress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JumpBack;
  error.manager.output_message = [](j_common_ptr) {};
  // volatile: set after the setjmp and read after the jump.
  SDL_Surface* volatile surface = nullptr;
  // Gives 0 when first passed and 1 when JumpBack or the failed allocation below jumps here. The
  // surface may still be null then, which SDL_FreeSurface accepts.
  if (setjmp(error.back)) {
    jpeg_destroy_decompress(&info);
    SDL_FreeSurface(surface);
    return nullptr;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // The scale and colour space go between these two calls: reading the header sets the defaults,
  // and starting the decode computes the output size from what is set. Sizes round up, so 1001
  // pixels at 1/2 become 501.
  info.scale_num = 1;
  info.scale_denom = static_cast<unsigned>(denominator);
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                                           32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) longjmp(error.back, 1);
  while (info.output_scanline < info.output_height) {
    // Rows are found by pitch, since SDL may pad them beyond 4 bytes a pixel. jpeg_read_scanlines
    // advances output_scanline, which moves the loop on.
    JSAMPROW row = static_cast<Uint8*>(surface->pixels) + info.output_scanline * surface->pitch;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return surface;
}

// Consumes its argument: the caller gets back either the same surface or a converted one, and must
// not use the old pointer again. When the conversion fails the original is freed all the same.
SDL_Surface* ToRgba(SDL_Surface* surface) {
  if (!surface) return nullptr;
  if (surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  return converted;
}
}  // namespace

Texture::Texture(std::string name, Kind kind, int width, int height)
    : name_(std::move(name)), kind_(kind), width_(width), height_(height), id_(nextTextureId++) {}

Texture::~Texture() {
  Retired& retired = RetiredTextures();
  {
    // The lock covers only the list, so other threads do not wait while the surfaces are freed.
    std::lock_guard lock(retired.mutex);
    if (retired.collecting) retired.ids.push_back(id_);
  }
  SDL_FreeSurface(pixels_);
  SDL_FreeSurface(grey_);
}

std::vector<uint64_t> Texture::TakeRetiredIds() {
  Retired& retired = RetiredTextures();
  std::lock_guard lock(retired.mutex);
  // The first call switches collecting on and returns an empty list; ids of textures freed before
  // it are not reported.
  retired.collecting = true;
  return std::exchange(retired.ids, {});
}

std::shared_ptr<Texture> Texture::FromSurface(std::string name, SDL_Surface* surface) {
  surface = ToRgba(surface);
  if (!surface) return nullptr;
  // The constructor is private, which make_shared could not reach.
  std::shared_ptr<Texture> texture(new Texture(std::move(name), Kind::Bitmap, surface->w, surface->h));
  texture->pixels_ = surface;
  return texture;
}

std::shared_ptr<Texture> Texture::Solid(std::string name, int width, int height, uint32_t rgba) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  Uint8 r = (rgba >> 24) & 0xff, g = (rgba >> 16) & 0xff, b = (rgba >> 8) & 0xff, a = rgba & 0xff;
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, r, g, b, a));
  return FromSurface(std::move(name), surface);
}

std::shared_ptr<Texture> Texture::VerticalGradient(std::string name, uint32_t top, uint32_t bottom, int height) {
  // A single row would make the division by height - 1 below a division by zero.
  if (height < 2) height = 2;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kGradientWidth, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  auto channel = [](uint32_t rgba, int shift) { return static_cast<float>((rgba >> shift) & 0xff); };
  SDL_LockSurface(surface);
  for (int y = 0; y < height; ++y) {
    float t = static_cast<float>(y) / static_cast<float>(height - 1);
    auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < kGradientWidth; ++x)
      for (int c = 0; c < 4; ++c) {
        // Channel 0 is red at shift 24 and channel 3 alpha at shift 0. Adding 0.5 rounds to
        // nearest: from 0 to 255 over three rows, the middle one is 127.5 + 0.5 = 128.
        int shift = 24 - 8 * c;
        row[x * 4 + c] =
            static_cast<Uint8>(channel(top, shift) + (channel(bottom, shift) - channel(top, shift)) * t + 0.5f);
      }
  }
  SDL_UnlockSurface(surface);
  return FromSurface(std::move(name), surface);
}

std::shared_ptr<Texture> Texture::FromSvg(std::string name, std::vector<uint8_t> source) {
  // Its declared size is all a picture needs until it is drawn; rasterising
  // it whole here only to learn the size costs the start-up dearly.
  if (int width = 0, height = 0; DeclaredSize(source, width, height)) {
    // The source has not been parsed at this point, so a damaged SVG that declares a size is
    // noticed only in Rasterize.
    std::shared_ptr<Texture> texture(new Texture(std::move(name), Kind::Vector, width, height));
    texture->svg_ = std::move(source);
    return texture;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(source.data(), static_cast<int>(source.size()));
  SDL_Surface* natural = rw ? IMG_LoadSVG_RW(rw) : nullptr;
  // IMG_LoadSVG_RW leaves the stream open. It points into source, so it is closed before source is
  // moved into the texture.
  if (rw) SDL_RWclose(rw);
  if (!natural) {
    Log::Error("cannot read the SVG picture " + name + ": " + IMG_GetError());
    return nullptr;
  }
  std::shared_ptr<Texture> texture(new Texture(std::move(name), Kind::Vector, natural->w, natural->h));
  SDL_FreeSurface(natural);
  texture->svg_ = std::move(source);
  return texture;
}

std::shared_ptr<Texture> Texture::FromFile(std::string name, std::filesystem::path file, int width, int height) {
  if (file.empty() || width <= 0 || height <= 0) return nullptr;
  std::shared_ptr<Texture> texture(new Texture(std::move(name), Kind::Bitmap, width, height));
  texture->file_ = std::move(file);
  return texture;
}

std::shared_ptr<Texture> Texture::FromFile(std::string name, std::filesystem::path file, SDL_Surface* decoded) {
  std::shared_ptr<Texture> texture = FromSurface(std::move(name), decoded);
  // Setting file_ is what makes the texture streamed. With an empty path it stays an ordinary
  // bitmap that keeps its pixels.
  if (texture && !file.empty()) texture->file_ = std::move(file);
  return texture;
}

void Texture::ReleasePixels() const {
  // Pixels without a file behind them could not be had again, so they stay. Both pointers are
  // cleared below because Pixels takes a non-null one as ready for use.
  if (!Streamed()) return;
  SDL_FreeSurface(pixels_);
  SDL_FreeSurface(grey_);
  pixels_ = grey_ = nullptr;
}

SDL_Surface* Texture::MakeGrey(SDL_Surface* source) {
  if (!source) return nullptr;
  // Makes a copy even when the format is the same already, so the colour pixels are left
  // untouched.
  SDL_Surface* grey = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
  if (!grey) return nullptr;
  SDL_LockSurface(grey);
  for (int y = 0; y < grey->h; ++y) {
    auto* row = static_cast<Uint8*>(grey->pixels) + y * grey->pitch;
    for (int x = 0; x < grey->w; ++x) {
      Uint8* p = row + x * 4;
      // The weights add up to 1000, so white stays 255; pure red gives 255 * 299 / 1000 = 76.
      // Alpha is not changed.
      auto luma = static_cast<Uint8>((p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000);
      p[0] = p[1] = p[2] = luma;
    }
  }
  SDL_UnlockSurface(grey);
  return grey;
}

// The surface returned still belongs to the texture, and the caller must not free it. It is valid
// until ReleasePixels, a later call that has to decode a larger size, or the texture's end; a grey
// one also ends with PixelsChanged.
SDL_Surface* Texture::Pixels(Look look, int leastWidth) const {
  if (kind_ != Kind::Bitmap) return nullptr;
  // The largest of 8, 4 and 2 that leaves the picture as wide as asked (and as high, in proportion).
  int denominator = 1;
  // For a picture 4000 wide and 1200 asked, 1/2 gives 2000 and is taken, 1/4 would give 1000 and
  // ends the loop, so the denominator is 2.
  if (Streamed() && IsJpeg(file_) && leastWidth > 0)
    while (denominator < 8 && (width_ + denominator * 2 - 1) / (denominator * 2) >= leastWidth) denominator *= 2;
  // Decoded smaller than now asked for: decoded again.
  if (pixels_ && Streamed() && pixels_->w < (width_ + denominator - 1) / denominator) ReleasePixels();
  if (!pixels_ && Streamed() && !unreadable_) {
    // Rounded up the way the JPEG library rounds its scaled sizes, so that the check below
    // compares like with like.
    const int expectedWidth = (width_ + denominator - 1) / denominator;
    const int expectedHeight = (height_ + denominator - 1) / denominator;
    if (denominator > 1) {
      std::ifstream in(file_, std::ios::binary);
      std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
      pixels_ = DecodeJpeg(bytes, denominator);
    }
    // The whole picture, or where the smaller decode failed, SDL_image's (which says why).
    if (!pixels_) pixels_ = ToRgba(IMG_Load(file_.string().c_str()));
    // Two sizes are accepted: the reduced one, and the full one that SDL_image gives when the
    // smaller decode failed. Any other means the file does not match the size the texture was made
    // with, by which its users place it.
    const bool asDecoded = pixels_ && pixels_->w == expectedWidth && pixels_->h == expectedHeight;
    if (pixels_ && !asDecoded && (pixels_->w != width_ || pixels_->h != height_)) {
      Log::Error("the picture " + name_ + " is " + std::to_string(pixels_->w) + " x " + std::to_string(pixels_->h) +
                 " pixels, not the " + std::to_string(width_) + " x " + std::to_string(height_) + " expected");
      SDL_FreeSurface(pixels_);
      pixels_ = nullptr;
    } else if (!pixels_) {
      Log::Error("cannot decode picture " + name_ + ": " + IMG_GetError());
    }
    // Remembered for the rest of the texture's life, so a bad file is not read and logged again at
    // each draw. ReleasePixels does not reset it.
    unreadable_ = !pixels_;
  }
  if (look == Look::Color) return pixels_;
  if (!grey_) grey_ = MakeGrey(pixels_);
  return grey_;
}

// To be called after writing into the colour surface. The grey copy is only dropped here, which
// costs nothing for a picture never shown in grey.
void Texture::PixelsChanged() {
  SDL_FreeSurface(grey_);
  grey_ = nullptr;
  ++revision_;
}

uint32_t Texture::PixelAt(int x, int y) const {
  // Looks only at pixels already held and never decodes: a streamed texture whose pixels were
  // released gives 0. After a reduced decode, x and y count in the smaller picture.
  if (!pixels_ || x < 0 || y < 0 || x >= pixels_->w || y >= pixels_->h) return 0;
  const auto* p = static_cast<const Uint8*>(pixels_->pixels) + y * pixels_->pitch + x * 4;
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

SDL_Surface* Texture::Rasterize(int width, int height, Look look) const {
  if (kind_ != Kind::Vector || width <= 0 || height <= 0) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(svg_.data(), static_cast<int>(svg_.size()));
  SDL_Surface* raster = rw ? ToRgba(IMG_LoadSizedSVG_RW(rw, width, height)) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!raster) Log::Error("cannot draw the SVG picture " + name_ + ": " + IMG_GetError());
  if (look == Look::Color) return raster;
  // The colour raster was only needed as the source of the grey one and is freed here. Both calls
  // accept null, so a failed raster ends as a null result.
  SDL_Surface* grey = MakeGrey(raster);
  SDL_FreeSurface(raster);
  return grey;
}

}  // namespace engine
