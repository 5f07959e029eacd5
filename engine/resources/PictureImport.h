// A picture from outside the game (a player's own photograph) made into the
// game's own copies: turned upright by its EXIF orientation, cropped to the
// copies' aspect around its centre, scaled down and written as JPEG files.
// A camera's JPEG is decoded at a reduced size (the decoder's 1/2, 1/4 or
// 1/8 scale, the smallest that still covers the largest copy), so a
// 6000 x 4000 picture never sits whole in memory; other formats are decoded
// whole, scaled at once and let go.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

class PictureImport {
 public:
  enum class Outcome { Done, NotAPicture, Broken, TooLarge, WriteFailed };
  // Larger pictures are refused before any pixel is decoded: a picture's
  // header may claim any size, and 100 megapixels is well past any camera
  // a player carries.
  static constexpr int64_t kMaxPixels = 100'000'000;
  static constexpr int kMaxSide = 30000;
  // A PNG, GIF or BMP is decoded whole (SDL_image holds it as 4 bytes a
  // pixel, and its copy as 3): 40 megapixels is some 280 MB at the peak.
  static constexpr int64_t kMaxWholePixels = 40'000'000;

  struct Copy {
    std::filesystem::path file;
    int width = 0;
    int height = 0;
  };
  struct Result {
    Outcome outcome = Outcome::Broken;
    std::string why;  // for the log
    // The picture as its file holds it, before turning.
    int sourceWidth = 0;
    int sourceHeight = 0;
    // What was decoded (smaller than the source for a reduced JPEG decode).
    int decodedWidth = 0;
    int decodedHeight = 0;
  };

  // Writes every copy (all of one aspect, the first the largest); on any
  // failure none is left behind.
  static Result Import(std::span<const uint8_t> bytes, const std::vector<Copy>& copies);

  // The EXIF orientation (1 to 8) of a JPEG's APP1 segment; 1 when the file
  // has none, or the segment is malformed.
  static int ExifOrientation(std::span<const uint8_t> jpeg);
};

}  // namespace engine
