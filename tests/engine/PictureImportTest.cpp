// A player's own picture made into the game's copies: turned upright by its
// EXIF tag, cropped about its centre, decoded no larger than it must be, and
// refused whole when it is no picture, damaged or vast.
#include "engine/resources/PictureImport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/support/EngineFixture.h"
#include "tests/support/TestPictures.h"

using engine::PictureImport;
using testing_support::TestPictures;

namespace {

class PictureImportTest : public testing_support::EngineFixture {
 protected:
  std::filesystem::path Copy() { return DataDir() / "copy.jpg"; }
  std::filesystem::path Cell() { return DataDir() / "cell.jpg"; }
  PictureImport::Result Import(const std::vector<uint8_t>& bytes) {
    return PictureImport::Import(bytes, {{Copy(), 160, 120}, {Cell(), 40, 30}});
  }
  static std::vector<uint8_t> Quadrants(int w, int h, int orientation = 0, bool bigEndian = false) {
    return TestPictures::Jpeg(
        w, h, [w, h](int x, int y) { return TestPictures::Quadrant(x, y, w, h); }, orientation, bigEndian);
  }
  // Where the EXIF segment's TIFF header starts in a file Jpeg wrote.
  static size_t TiffAt(const std::vector<uint8_t>& jpeg) {
    const std::string exif("Exif\0\0", 6);
    auto at = std::search(jpeg.begin(), jpeg.end(), exif.begin(), exif.end());
    return static_cast<size_t>(at - jpeg.begin()) + exif.size();
  }
};

constexpr uint32_t kRed = 0xff0000, kGreen = 0x00ff00, kBlue = 0x0000ff, kWhite = 0xffffff;

}  // namespace

TEST_F(PictureImportTest, TheOrientationTagTurnsThePictureUpright) {
  // The stored picture: red top left, green top right, blue bottom left.
  const struct {
    int orientation;
    uint32_t topLeft, topRight, bottomLeft;
  } cases[] = {{1, kRed, kGreen, kBlue},   {2, kGreen, kRed, kWhite}, {3, kWhite, kBlue, kGreen},
               {4, kBlue, kWhite, kRed},   {5, kRed, kBlue, kGreen},  {6, kBlue, kRed, kWhite},
               {7, kWhite, kGreen, kBlue}, {8, kGreen, kWhite, kRed}};
  for (const auto& c : cases) {
    SCOPED_TRACE("orientation " + std::to_string(c.orientation));
    for (bool bigEndian : {false, true}) {
      auto result = Import(Quadrants(400, 300, c.orientation, bigEndian));
      ASSERT_EQ(result.outcome, PictureImport::Outcome::Done) << result.why;
      auto copy = TestPictures::Decode(Copy());
      ASSERT_EQ(copy.width, 160);
      ASSERT_EQ(copy.height, 120);
      EXPECT_TRUE(TestPictures::Near(copy.At(10, 10), c.topLeft)) << std::hex << copy.At(10, 10);
      EXPECT_TRUE(TestPictures::Near(copy.At(149, 10), c.topRight)) << std::hex << copy.At(149, 10);
      EXPECT_TRUE(TestPictures::Near(copy.At(10, 109), c.bottomLeft)) << std::hex << copy.At(10, 109);
      auto cell = TestPictures::Decode(Cell());
      EXPECT_EQ(cell.width, 40);
      EXPECT_TRUE(TestPictures::Near(cell.At(3, 3), c.topLeft));
    }
  }
}

TEST_F(PictureImportTest, APanoramaKeepsItsMiddleAndAPortraitItsCentreBand) {
  // Six bands across a 1200 x 300 panorama: the 4:3 middle (400 x 300) is
  // bands 2 and 3. A 300 x 1200 portrait in bands down: bands 2 and 3 too.
  const uint32_t bands[] = {0xff0000, 0x00ff00, 0x0000ff, 0xffff00, 0x00ffff, 0xff00ff};
  auto panorama = TestPictures::Jpeg(1200, 300, [&](int x, int) { return bands[x / 200]; });
  ASSERT_EQ(Import(panorama).outcome, PictureImport::Outcome::Done);
  auto copy = TestPictures::Decode(Copy());
  EXPECT_TRUE(TestPictures::Near(copy.At(5, 60), bands[2]));
  EXPECT_TRUE(TestPictures::Near(copy.At(154, 60), bands[3]));

  auto portrait = TestPictures::Jpeg(300, 1200, [&](int, int y) { return bands[y / 200]; });
  ASSERT_EQ(Import(portrait).outcome, PictureImport::Outcome::Done);
  copy = TestPictures::Decode(Copy());
  // 300 x 225 out of the middle of 1200 rows: rows 487 to 712, bands 2 and 3.
  EXPECT_TRUE(TestPictures::Near(copy.At(80, 5), bands[2]));
  EXPECT_TRUE(TestPictures::Near(copy.At(80, 114), bands[3]));
}

TEST_F(PictureImportTest, ACameraPictureIsDecodedNoLargerThanTheCopyNeeds) {
  const struct {
    int width, height;
    int decodedWidth, decodedHeight;
  } cases[] = {{1200, 900, 1200, 900},    // smaller than half of it would be: whole
               {2160, 1620, 1080, 810},   // a half is the copy exactly
               {4400, 3300, 1100, 825},   // a quarter still covers it
               {3300, 4400, 825, 1100}};  // and turned: the crop is 825 wide, still less than 1080 would not do
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    int orientation = c.height > c.width ? 6 : 0;
    auto bytes = TestPictures::Jpeg(
        c.width, c.height, [&](int x, int y) { return TestPictures::Quadrant(x, y, c.width, c.height); }, orientation);
    auto result = PictureImport::Import(bytes, {{Copy(), 1080, 810}});
    ASSERT_EQ(result.outcome, PictureImport::Outcome::Done) << result.why;
    EXPECT_EQ(result.sourceWidth, c.width);
    EXPECT_EQ(result.sourceHeight, c.height);
    EXPECT_EQ(result.decodedWidth, c.decodedWidth);
    EXPECT_EQ(result.decodedHeight, c.decodedHeight);
    auto copy = TestPictures::Decode(Copy());
    EXPECT_EQ(copy.width, 1080);
    EXPECT_EQ(copy.height, 810);
  }
}

TEST_F(PictureImportTest, WhatIsNoWholePictureIsRefusedAndLeavesNoCopy) {
  std::vector<uint8_t> jpeg = Quadrants(400, 300);
  std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2));
  // A JPEG whose frame header claims 50000 x 50000 pixels.
  std::vector<uint8_t> vast = jpeg;
  for (size_t i = 2; i + 9 < vast.size(); ++i)
    if (vast[i] == 0xFF && vast[i + 1] == 0xC0) {
      vast[i + 5] = 0xC3, vast[i + 6] = 0x50, vast[i + 7] = 0xC3, vast[i + 8] = 0x50;
      break;
    }
  // A PNG header of 40000 x 40000 and nothing after it.
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G',  '\r', '\n', 0x1a, '\n', 0,    0, 0, 13, 'I', 'H', 'D',
                              'R',  0,   0,   0x9c, 0x40, 0,    0,    0x9c, 0x40, 8, 2, 0,  0,   0};
  // 8000 x 6000: a camera's size, but a PNG is decoded whole.
  std::vector<uint8_t> widePng = png;
  widePng[18] = 0x1f, widePng[19] = 0x40, widePng[22] = 0x17, widePng[23] = 0x70;
  std::vector<uint8_t> brokenPng = png;
  brokenPng[18] = 0, brokenPng[19] = 0x10, brokenPng[22] = 0, brokenPng[23] = 0x10;  // 16 x 16, no data
  const std::string text = "just some notes\n";
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    PictureImport::Outcome outcome;
  } cases[] = {
      {"text", {text.begin(), text.end()}, PictureImport::Outcome::NotAPicture},
      {"empty", {}, PictureImport::Outcome::NotAPicture},
      {"a JPEG cut in half", cut, PictureImport::Outcome::Broken},
      {"a JPEG's first bytes only", {0xFF, 0xD8, 0xFF}, PictureImport::Outcome::Broken},
      {"a JPEG of 50000 x 50000", vast, PictureImport::Outcome::TooLarge},
      {"a PNG of 40000 x 40000", png, PictureImport::Outcome::TooLarge},
      {"a PNG of 8000 x 6000", widePng, PictureImport::Outcome::TooLarge},
      {"a PNG header without a picture", brokenPng, PictureImport::Outcome::Broken},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto result = Import(c.bytes);
    EXPECT_EQ(result.outcome, c.outcome) << result.why;
    EXPECT_FALSE(result.why.empty());
    EXPECT_FALSE(std::filesystem::exists(Copy()));
    EXPECT_FALSE(std::filesystem::exists(Cell()));
  }
}

TEST_F(PictureImportTest, AMalformedExifSegmentReadsAsUpright) {
  const std::vector<uint8_t> tagged = Quadrants(64, 48, 6);
  const size_t tiff = TiffAt(tagged);
  ASSERT_EQ(PictureImport::ExifOrientation(tagged), 6);
  ASSERT_EQ(PictureImport::ExifOrientation(Quadrants(64, 48, 8, true)), 8);
  auto changed = [&](size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> copy = tagged;
    std::copy(bytes.begin(), bytes.end(), copy.begin() + static_cast<long>(at));
    return copy;
  };
  const size_t app1 = tiff - 10;  // FF E1, the length, "Exif\0\0"
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"no EXIF segment", Quadrants(64, 48)},
      {"not a JPEG", {'B', 'M', 0, 0, 0, 0}},
      {"the segment runs past the file", changed(app1 + 2, {0xFF, 0xF0})},
      {"a segment length below two", changed(app1 + 2, {0x00, 0x01})},
      {"no byte order", changed(tiff, {'X', 'X'})},
      {"not TIFF", changed(tiff + 2, {43, 0})},
      {"IFD0 past the segment", changed(tiff + 4, {0xF0, 0xFF, 0xFF, 0x7F})},
      {"more entries than the segment holds, the first not the tag", changed(tiff + 8, {0xFF, 0xFF, 0x10, 0x01})},
      {"the tag as a LONG", changed(tiff + 12, {4, 0})},
      {"a value of 9", changed(tiff + 18, {9, 0})},
      {"a value of 0", changed(tiff + 18, {0, 0})},
      {"cut inside the segment", std::vector<uint8_t>(tagged.begin(), tagged.begin() + static_cast<long>(tiff + 12))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PictureImport::ExifOrientation(c.bytes), 1);
  }
}
