/*
 * Turns the bytes of a picture into one or more JPEG files of requested sizes. The leading bytes
 * choose the path: a JPEG has its EXIF orientation read and is decoded by libjpeg, reduced where
 * the copies allow it, and other input goes to SDL_image. Both paths check the size in the header
 * before allocating pixels, and both end in packed RGB rows. Each copy is then turned upright,
 * cropped, scaled and written from those rows. Failures come back as a Result with an outcome and
 * a reason, and a failed write removes the copies written before it.
 */
#include "engine/resources/PictureImport.h"

#include <SDL.h>
#include <SDL_image.h>

// libjpeg's header wants the C types it names declared first.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>

#include <jerror.h>
#include <jpeglib.h>

namespace engine {

namespace {

using Outcome = PictureImport::Outcome;
using Result = PictureImport::Result;

// Rows have no padding between them, so pixel (x, y) starts at byte (y * width + x) * 3.
struct Rgb {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // 3 bytes a pixel, rows top down
};

Result Failed(Outcome outcome, std::string why) {
  Result result;
  result.outcome = outcome;
  result.why = std::move(why);
  return result;
}

// Reads most significant byte first. There is no bounds check: the caller makes sure that at + 3
// lies inside the span.
uint32_t Big32(std::span<const uint8_t> b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

bool StartsWith(std::span<const uint8_t> bytes, std::string_view magic) {
  if (bytes.size() < magic.size()) return false;
  // The cast matters where char is signed: 0xFF in the magic would be -1 there and not equal the
  // byte 255.
  for (size_t i = 0; i < magic.size(); ++i)
    if (bytes[i] != static_cast<uint8_t>(magic[i])) return false;
  return true;
}

// Zero and negative sides fail here. The 64-bit sides keep a product such as 65536 x 65536 from
// wrapping to 0.
bool FitsLimits(int64_t width, int64_t height, int64_t maxPixels = PictureImport::kMaxPixels) {
  return width > 0 && height > 0 && width <= PictureImport::kMaxSide && height <= PictureImport::kMaxSide &&
         width * height <= maxPixels;
}

std::string SizeText(int64_t width, int64_t height) { return std::to_string(width) + " x " + std::to_string(height); }

// The orientations that turn a picture a quarter.
bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

// The pixel of the stored picture that shows at (x, y) of the upright one.
void StoredAt(int orientation, int w, int h, int x, int y, int& sx, int& sy) {
  // w and h are the stored sides, so for 5 to 8 x runs to h - 1 and y to w - 1. With orientation 6
  // and a stored 4 x 3, upright (0, 0) reads stored (0, 2) and upright (2, 3) reads stored (3, 0).
  switch (orientation) {
    case 2: sx = w - 1 - x, sy = y; break;
    case 3: sx = w - 1 - x, sy = h - 1 - y; break;
    case 4: sx = x, sy = h - 1 - y; break;
    case 5: sx = y, sy = x; break;
    case 6: sx = y, sy = h - 1 - x; break;
    case 7: sx = w - 1 - y, sy = h - 1 - x; break;
    case 8: sx = w - 1 - y, sy = x; break;
    default: sx = x, sy = y; break;
  }
}

// The centre crop of the upright picture (uprightW x uprightH) that has the
// copy's aspect.
void CentreCrop(int uprightW, int uprightH, int copyW, int copyH, int& cropW, int& cropH) {
  // Compares the two aspects by cross-multiplying, which needs no fractions. For 4000 x 3000 and a
  // copy of 160 x 90, 360000 is not above 480000, so the full width stays and the height becomes
  // 4000 * 90 / 160 = 2250. Both copy sides must be above zero, since they divide.
  if (int64_t(uprightW) * copyH > int64_t(uprightH) * copyW) {
    cropH = uprightH;
    cropW = std::max(1, static_cast<int>(int64_t(uprightH) * copyW / copyH));
  } else {
    cropW = uprightW;
    cropH = std::max(1, static_cast<int>(int64_t(uprightW) * copyH / copyW));
  }
}

// Upright, cropped and scaled in one pass: every pixel of the copy is the
// mean of the picture's pixels under it (at least one), so nothing of the
// decoded picture is copied whole.
Rgb MakeCopy(const Rgb& stored, int orientation, int copyW, int copyH) {
  int uprightW = SwapsSides(orientation) ? stored.height : stored.width;
  int uprightH = SwapsSides(orientation) ? stored.width : stored.height;
  int cropW = 0, cropH = 0;
  CentreCrop(uprightW, uprightH, copyW, copyH, cropW, cropH);
  // When the leftover is odd, the extra row or column is cut from the bottom or right.
  int left = (uprightW - cropW) / 2, top = (uprightH - cropH) / 2;
  Rgb copy{copyW, copyH, std::vector<uint8_t>(size_t(copyW) * copyH * 3)};
  for (int y = 0; y < copyH; ++y) {
    // Neighbouring ranges share their bounds, so shrinking skips no row and counts none twice: 10
    // rows into 4 gives 0-2, 2-5, 5-7 and 7-10, the end excluded.
    int y0 = top + static_cast<int>(int64_t(y) * cropH / copyH);
    // When enlarging, the range may be empty; taking one row keeps count above zero for the
    // division below. y0 stays below the crop's end, so the extra row is still inside it.
    int y1 = std::max(y0 + 1, top + static_cast<int>(int64_t(y + 1) * cropH / copyH));
    for (int x = 0; x < copyW; ++x) {
      int x0 = left + static_cast<int>(int64_t(x) * cropW / copyW);
      int x1 = std::max(x0 + 1, left + static_cast<int>(int64_t(x + 1) * cropW / copyW));
      uint32_t sum[3] = {0, 0, 0};
      uint32_t count = 0;
      for (int uy = y0; uy < y1; ++uy)
        for (int ux = x0; ux < x1; ++ux) {
          int sx = 0, sy = 0;
          StoredAt(orientation, stored.width, stored.height, ux, uy, sx, sy);
          const uint8_t* p = &stored.pixels[(size_t(sy) * stored.width + sx) * 3];
          sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
          ++count;
        }
      uint8_t* out = &copy.pixels[(size_t(y) * copyW + x) * 3];
      // Adding half the count rounds to the nearest value instead of down: a sum of 7 over 4
      // pixels gives 2, not 1.
      for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
    }
  }
  return copy;
}

// libjpeg reports errors by calling error_exit, which must not return: it
// jumps back to the call that started the work. Everything that lives
// across that jump is on the heap, reached through a pointer set before it.
struct JpegErrors {
  // Must stay the first member: the callbacks get a pointer to this manager and cast it to the
  // whole JpegErrors.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool corrupt = false;  // a warning: data cut short or damaged
};

// The message is formatted before the jump because the code after setjmp reads it to build its
// reason.
void OnJpegError(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  info->err->format_message(info, errors->message);
  std::longjmp(errors->jump, 1);
}

void OnJpegMessage(j_common_ptr info, int level) {
  // A warning means the decoder filled in what the file lacked (grey): the
  // picture would show damaged, so it is refused as broken.
  if (level < 0) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    // Keeps the text of the first warning only. Decoding goes on, and DecodeJpeg looks at the flag
    // afterwards.
    if (!errors->corrupt) info->err->format_message(info, errors->message);
    errors->corrupt = true;
  }
}

struct JpegDecode {
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  Rgb picture;
  Result result;
  bool created = false;
  ~JpegDecode() {
    // Without the flag, an error raised while the decoder is being created would lead to
    // destroying one that was never set up.
    if (created) jpeg_destroy_decompress(&info);
  }
};

// The largest reduction (1/8, 1/4, 1/2) whose upright centre crop still
// covers the largest copy; 1 for a picture smaller than that.
int ReductionFor(int width, int height, int orientation, const PictureImport::Copy& largest) {
  // Tries the strongest reduction first, with sides rounded up as libjpeg does. For 4000 x 3000
  // and a copy of 400 x 400, 1/8 gives 500 x 375, whose crop of 375 is too small; 1/4 gives 1000 x
  // 750, whose crop of 750 covers it, so 4 is returned.
  for (int denom : {8, 4, 2}) {
    int w = (width + denom - 1) / denom, h = (height + denom - 1) / denom;
    if (SwapsSides(orientation)) std::swap(w, h);
    int cropW = 0, cropH = 0;
    CentreCrop(w, h, largest.width, largest.height, cropW, cropH);
    if (cropW >= largest.width && cropH >= largest.height) return denom;
  }
  return 1;
}

Result DecodeJpeg(std::span<const uint8_t> bytes, int orientation, const PictureImport::Copy& largest, Rgb& out) {
  auto d = std::make_unique<JpegDecode>();
  // The error manager goes in before the decoder is created, since creation itself can report an
  // error.
  d->info.err = jpeg_std_error(&d->errors.manager);
  d->errors.manager.error_exit = OnJpegError;
  d->errors.manager.emit_message = OnJpegMessage;
  // Returns 0 when set and 1 when OnJpegError jumps back, so it has to come before the first
  // libjpeg call that can fail. Returning from here frees the decoder through d.
  if (setjmp(d->errors.jump))
    return Failed(Outcome::Broken, std::string("the JPEG does not decode: ") + d->errors.message);
  jpeg_create_decompress(&d->info);
  d->created = true;
  // libjpeg reads the bytes in place, so they must stay alive until decoding ends.
  jpeg_mem_src(&d->info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&d->info, TRUE);
  d->result.sourceWidth = static_cast<int>(d->info.image_width);
  d->result.sourceHeight = static_cast<int>(d->info.image_height);
  if (!FitsLimits(d->info.image_width, d->info.image_height))
    return Failed(Outcome::TooLarge, "a picture of " + SizeText(d->info.image_width, d->info.image_height) + " pixels");
  // Colour space and scale take effect only if set between reading the header and starting the
  // decoder.
  d->info.out_color_space = JCS_RGB;
  d->info.scale_num = 1;
  d->info.scale_denom =
      static_cast<unsigned>(ReductionFor(d->result.sourceWidth, d->result.sourceHeight, orientation, largest));
  jpeg_start_decompress(&d->info);
  if (d->info.output_components != 3) return Failed(Outcome::Broken, "the JPEG does not decode to colour pixels");
  // The output sides are the reduced ones, final once decompression has started; the buffer is
  // sized from them and not from the header's sides.
  d->picture.width = static_cast<int>(d->info.output_width);
  d->picture.height = static_cast<int>(d->info.output_height);
  d->picture.pixels.resize(size_t(d->picture.width) * d->picture.height * 3);
  while (d->info.output_scanline < d->info.output_height) {
    JSAMPROW row = &d->picture.pixels[size_t(d->info.output_scanline) * d->picture.width * 3];
    if (jpeg_read_scanlines(&d->info, &row, 1) != 1) break;
  }
  // A file cut short can still deliver all its rows, the missing ones filled in with just a
  // warning, so the row count alone does not prove a whole picture.
  if (d->info.output_scanline < d->info.output_height || d->errors.corrupt)
    return Failed(Outcome::Broken, std::string("the JPEG is damaged: ") + d->errors.message);
  jpeg_finish_decompress(&d->info);
  // Finishing reads on to the end marker and can raise a first warning of its own, hence the
  // second check.
  if (d->errors.corrupt) return Failed(Outcome::Broken, std::string("the JPEG is damaged: ") + d->errors.message);
  d->result.decodedWidth = d->picture.width;
  d->result.decodedHeight = d->picture.height;
  // Handed over after the last libjpeg call that can jump, so out is unchanged on failure.
  out = std::move(d->picture);
  d->result.outcome = Outcome::Done;
  return d->result;
}

// PNG, GIF and BMP through SDL_image, whole; their headers' sizes are held
// to the limits first, so a small file that claims a vast picture is
// refused before anything is allocated for it.
Result DecodeOther(std::span<const uint8_t> bytes, Rgb& out) {
  const char* type = nullptr;
  int64_t width = 0, height = 0;
  // The width follows the 8-byte signature and the first chunk's 8-byte head, at 16, and the
  // height is at 20, so 24 bytes must be there.
  if (StartsWith(bytes, "\x89PNG\r\n\x1a\n") && bytes.size() >= 24) {
    type = "PNG";
    width = Big32(bytes, 16), height = Big32(bytes, 20);
  } else if ((StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a")) && bytes.size() >= 10) {
    type = "GIF";
    // Low byte first: 0x40 0x01 is 320.
    width = bytes[6] | bytes[7] << 8, height = bytes[8] | bytes[9] << 8;
  } else if (StartsWith(bytes, "BM") && bytes.size() >= 26) {
    type = "BMP";
    auto little32 = [&](size_t at) {
      return int32_t(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                     uint32_t(bytes[at + 3]) << 24);
    };
    // A BMP height is negative when its rows run top down. Widening to 64 bits first lets even the
    // lowest 32-bit value be negated.
    width = little32(18), height = std::abs(int64_t(little32(22)));
  } else {
    return Failed(Outcome::NotAPicture, "not a JPEG, PNG, GIF or BMP picture");
  }
  // These formats are decoded at full size, with no reduction as for JPEG, so they have a pixel
  // limit of their own.
  if (!FitsLimits(width, height, PictureImport::kMaxWholePixels))
    return Failed(Outcome::TooLarge, "a picture of " + SizeText(width, height) + " pixels");
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL_image close rw, on failure too.
  SDL_Surface* decoded = rw ? IMG_LoadTyped_RW(rw, 1, type) : nullptr;
  if (!decoded) return Failed(Outcome::Broken, std::string("the ") + type + " does not decode: " + IMG_GetError());
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(decoded);
  if (!rgb) return Failed(Outcome::Broken, std::string("the ") + type + " does not convert: " + SDL_GetError());
  out.width = rgb->w;
  out.height = rgb->h;
  out.pixels.resize(size_t(rgb->w) * rgb->h * 3);
  // Copied row by row because SDL may pad its rows: 5 pixels take 15 bytes but a pitch of 16.
  for (int y = 0; y < rgb->h; ++y)
    std::memcpy(&out.pixels[size_t(y) * rgb->w * 3], static_cast<const uint8_t*>(rgb->pixels) + size_t(y) * rgb->pitch,
                size_t(rgb->w) * 3);
  SDL_FreeSurface(rgb);
  Result result;
  result.outcome = Outcome::Done;
  result.sourceWidth = result.decodedWidth = out.width;
  result.sourceHeight = result.decodedHeight = out.height;
  return result;
}

struct JpegEncode {
  jpeg_compress_struct info{};
  JpegErrors errors{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  bool created = false;
  ~JpegEncode() {
    if (created) jpeg_destroy_compress(&info);
    // jpeg_mem_dest allocates the buffer with malloc and leaves it to the caller; freeing null
    // does nothing.
    std::free(buffer);
  }
};

bool WriteJpeg(const Rgb& picture, const std::filesystem::path& file, std::string& why) {
  // The whole JPEG is encoded in memory before the disk is touched, so an encoding error leaves no
  // file behind.
  auto e = std::make_unique<JpegEncode>();
  e->info.err = jpeg_std_error(&e->errors.manager);
  e->errors.manager.error_exit = OnJpegError;
  if (setjmp(e->errors.jump)) {
    why = std::string("the JPEG does not encode: ") + e->errors.message;
    return false;
  }
  jpeg_create_compress(&e->info);
  e->created = true;
  jpeg_mem_dest(&e->info, &e->buffer, &e->size);
  e->info.image_width = static_cast<JDIMENSION>(picture.width);
  e->info.image_height = static_cast<JDIMENSION>(picture.height);
  e->info.input_components = 3;
  e->info.in_color_space = JCS_RGB;
  // Picks its defaults from in_color_space, so that is set before it; the quality comes after, or
  // the defaults would replace it.
  jpeg_set_defaults(&e->info);
  jpeg_set_quality(&e->info, 90, TRUE);
  jpeg_start_compress(&e->info, TRUE);
  while (e->info.next_scanline < e->info.image_height) {
    // The cast is needed because libjpeg's row type is not const; the compressor only reads the
    // row.
    JSAMPROW row = const_cast<JSAMPROW>(&picture.pixels[size_t(e->info.next_scanline) * picture.width * 3]);
    jpeg_write_scanlines(&e->info, &row, 1);
  }
  // Flushes the last of the data; buffer and size are complete only after this.
  jpeg_finish_compress(&e->info);
  // Written beside and renamed, so a copy is whole or absent.
  std::filesystem::path temporary = file;
  // The same folder keeps the rename within one file system.
  temporary += ".tmp";
  {
    // The inner scope closes the file before it is renamed, which Windows needs.
    std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(e->buffer), static_cast<std::streamsize>(e->size));
    // Flushing brings out errors of buffered writes, and a failed open shows here as well.
    if (!stream.flush()) {
      why = "cannot write " + temporary.string();
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, file, error);
  if (error) {
    // The message is taken before the removal below reuses error.
    why = "cannot write " + file.string() + ": " + error.message();
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace

// Anything absent or malformed gives 1, the picture as stored, so bad EXIF data costs the turn but
// does not fail the import.
int PictureImport::ExifOrientation(std::span<const uint8_t> jpeg) {
  if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return 1;
  size_t at = 2;
  // The segments before the picture data, each FF, a marker and a length
  // that counts itself; the orientation is in the first APP1 that is EXIF.
  while (at + 4 <= jpeg.size()) {
    if (jpeg[at] != 0xFF) return 1;
    uint8_t marker = jpeg[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return 1;  // picture data or end: no EXIF before it
    size_t length = size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
    // A length below 2 would make length - 2 wrap around, and one past the end would put the
    // segment outside the file.
    if (length < 2 || at + 2 + length > jpeg.size()) return 1;
    std::span<const uint8_t> segment = jpeg.subspan(at + 4, length - 2);
    // Advanced before the test, so that continue goes on to the next segment.
    at += 2 + length;
    // The explicit 6 keeps the two zero bytes, at which a plain literal would end. APP1 also
    // carries other data, such as XMP, so the marker alone is not enough.
    if (marker != 0xE1 || !StartsWith(segment, std::string_view("Exif\0\0", 6))) continue;
    // Offsets inside the TIFF data count from its byte-order mark, just after the Exif header.
    std::span<const uint8_t> tiff = segment.subspan(6);
    if (tiff.size() < 8) return 1;
    bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 1;
    // Neither reader checks bounds; the size tests before each use do.
    auto u16 = [&](size_t p) -> uint32_t { return little ? tiff[p] | tiff[p + 1] << 8 : tiff[p] << 8 | tiff[p + 1]; };
    auto u32 = [&](size_t p) -> uint32_t {
      return little ? uint32_t(tiff[p]) | uint32_t(tiff[p + 1]) << 8 | uint32_t(tiff[p + 2]) << 16 |
                          uint32_t(tiff[p + 3]) << 24
                    : Big32(tiff, p);
    };
    if (u16(2) != 42) return 1;
    size_t ifd = u32(4);
    // Subtracting from the size, rather than adding to an offset from the file, cannot wrap
    // around.
    if (ifd > tiff.size() || tiff.size() - ifd < 2) return 1;
    size_t entries = u16(ifd);
    for (size_t i = 0; i < entries; ++i) {
      size_t entry = ifd + 2 + i * 12;
      // The entry count comes from the file, so each 12-byte entry is checked before it is read.
      if (entry > tiff.size() || tiff.size() - entry < 12) return 1;
      if (u16(entry) != 0x0112) continue;
      // A SHORT, held in the first two bytes of the value field.
      if (u16(entry + 2) != 3 || u32(entry + 4) < 1) return 1;
      uint32_t value = u16(entry + 8);
      return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    // The first directory holds no orientation; later segments are not searched.
    return 1;
  }
  return 1;
}

PictureImport::Result PictureImport::Import(std::span<const uint8_t> bytes, const std::vector<Copy>& copies) {
  // copies.front() below needs at least one element.
  if (copies.empty()) return Failed(Outcome::WriteFailed, "no copy asked for");
  Rgb stored;
  int orientation = 1;
  Result result;
  if (StartsWith(bytes, "\xFF\xD8\xFF")) {
    orientation = ExifOrientation(bytes);
    // The first copy sets the JPEG reduction, so it should be the largest; a larger one later
    // could be scaled up from a reduced picture.
    result = DecodeJpeg(bytes, orientation, copies.front(), stored);
  } else {
    result = DecodeOther(bytes, stored);
  }
  if (result.outcome != Outcome::Done) return result;
  std::vector<std::filesystem::path> written;
  for (const Copy& copy : copies) {
    std::string why;
    // Each copy is made from the decoded picture, not from the copy before it, so rounding does
    // not add up.
    if (!WriteJpeg(MakeCopy(stored, orientation, copy.width, copy.height), copy.file, why)) {
      std::error_code ignored;
      // Only finished copies are listed; WriteJpeg removes the temporary file of the one that
      // failed.
      for (const auto& file : written) std::filesystem::remove(file, ignored);
      return Failed(Outcome::WriteFailed, why);
    }
    written.push_back(copy.file);
  }
  return result;
}

}  // namespace engine
