// Pictures made for tests and benchmarks at run time, so no big file is kept
// in the repository: JPEGs of any size and content, with an EXIF
// orientation tag where asked, and a reader for the game's JPEG copies.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace testing_support {

struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel
  // 0xRRGGBB at a pixel.
  uint32_t At(int x, int y) const;
};

class TestPictures {
 public:
  using Colour = std::function<uint32_t(int x, int y)>;  // 0xRRGGBB

  // orientation 0: no EXIF segment; 1 to 8 written as the tag, in Intel
  // (little-endian) or Motorola (big-endian) byte order.
  static std::vector<uint8_t> Jpeg(int width, int height, const Colour& colour, int orientation = 0,
                                   bool bigEndian = false, int quality = 90);
  // Red top left, green top right, blue bottom left, white bottom right.
  static uint32_t Quadrant(int x, int y, int width, int height);
  static void Write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);
  static DecodedPicture Decode(const std::filesystem::path& jpeg);
  // Whether two colours differ by at most `tolerance` in every channel.
  static bool Near(uint32_t a, uint32_t b, int tolerance = 40);
};

}  // namespace testing_support
