/*
 * Encodes and decodes JPEGs in memory with libjpeg, touching files only in Write and Decode. Jpeg
 * asks a Colour function for each pixel; with Quadrant each corner has its own colour, which shows
 * how a picture was turned. At and Near then compare decoded pixels with room for compression
 * loss.
 */
#include "tests/support/TestPictures.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <jpeglib.h>

namespace testing_support {

uint32_t DecodedPicture::At(int x, int y) const {
  // Rows follow each other without padding: in a picture 10 wide, pixel (2, 1) starts at byte 36.
  // The caller keeps x and y inside the picture.
  const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
  return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

uint32_t TestPictures::Quadrant(int x, int y, int width, int height) {
  // Halves round down, so at width 5 columns 0 and 1 are left and 2 to 4 are right.
  bool right = x >= width / 2, bottom = y >= height / 2;
  if (!right && !bottom) return 0xff0000;
  if (right && !bottom) return 0x00ff00;
  if (!right && bottom) return 0x0000ff;
  return 0xffffff;
}

std::vector<uint8_t> TestPictures::Jpeg(int width, int height, const Colour& colour, int orientation, bool bigEndian,
                                        int quality) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Given a null buffer, libjpeg allocates one itself and leaves it to the caller to free.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space and also set a quality, so this call stands
  // between the two.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  // A marker can only be written after jpeg_start_compress and before the first scanline.
  if (orientation > 0) {
    // "Exif\0\0", a TIFF header, IFD0 of one entry: Orientation, SHORT, 1.
    std::vector<uint8_t> exif = {'E', 'x', 'i', 'f', 0, 0};
    auto u16 = [&](uint32_t v) {
      if (bigEndian) {
        exif.push_back(uint8_t(v >> 8)), exif.push_back(uint8_t(v));
      } else {
        exif.push_back(uint8_t(v)), exif.push_back(uint8_t(v >> 8));
      }
    };
    // Built from two u16 halves in the same byte order: 8 becomes 00 00 00 08 in Motorola order
    // and 08 00 00 00 in Intel order.
    auto u32 = [&](uint32_t v) {
      if (bigEndian) {
        u16(v >> 16), u16(v & 0xffff);
      } else {
        u16(v & 0xffff), u16(v >> 16);
      }
    };
    exif.push_back(bigEndian ? 'M' : 'I'), exif.push_back(bigEndian ? 'M' : 'I');
    // The offset 8 counts from the byte-order letters, so the directory follows the header
    // directly.
    u16(42), u32(8), u16(1);
    // A SHORT fills only the first two bytes of the four-byte value field; the last u16 pads it.
    u16(0x0112), u16(3), u32(1), u16(static_cast<uint32_t>(orientation)), u16(0);
    // No further directory follows.
    u32(0);
    jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
  }
  std::vector<uint8_t> row(size_t(width) * 3);
  while (info.next_scanline < info.image_height) {
    int y = static_cast<int>(info.next_scanline);
    for (int x = 0; x < width; ++x) {
      uint32_t c = colour(x, y);
      row[size_t(x) * 3] = uint8_t(c >> 16), row[size_t(x) * 3 + 1] = uint8_t(c >> 8),
                      row[size_t(x) * 3 + 2] = uint8_t(c);
    }
    JSAMPROW line = row.data();
    jpeg_write_scanlines(&info, &line, 1);
  }
  jpeg_finish_compress(&info);
  // Buffer and size are final only after jpeg_finish_compress, and destroying the compressor does
  // not free the buffer.
  std::vector<uint8_t> bytes(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

void TestPictures::Write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Flushing brings out errors still hidden by buffering; a file that could not be opened ends
  // here too.
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

DecodedPicture TestPictures::Decode(const std::filesystem::path& jpeg) {
  std::ifstream in(jpeg, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DecodedPicture picture;
  // A missing or empty file gives a picture of 0 by 0.
  if (bytes.empty()) return picture;
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // jpeg_read_header sets a default here, so the choice must follow it and come before
  // decompression starts.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  picture.width = static_cast<int>(info.output_width);
  picture.height = static_cast<int>(info.output_height);
  picture.rgb.resize(size_t(picture.width) * picture.height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW line = &picture.rgb[size_t(info.output_scanline) * picture.width * 3];
    jpeg_read_scanlines(&info, &line, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return picture;
}

bool TestPictures::Near(uint32_t a, uint32_t b, int tolerance) {
  // Each channel is judged alone: at tolerance 40, ff0000 is near d80000 (39 apart) but not d60000
  // (41 apart).
  for (int shift : {16, 8, 0}) {
    int d = int((a >> shift) & 0xff) - int((b >> shift) & 0xff);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

}  // namespace testing_support
