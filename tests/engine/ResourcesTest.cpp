#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::EngineFixture;

namespace {

std::vector<char> Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::filesystem::path& path, const std::vector<char>& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// A photograph cut short (an interrupted copy, a full disk) decodes, if at
// all, into a picture whose lower part is grey: it must read as no picture,
// with a log line, like a missing one.
TEST(ResourcesTest, APictureCutShortOrUndecodableReadsAsNone) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "globelle-resources-test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::vector<char> jpeg = Bytes(EngineFixture::AssetsDir() / "Pictures/Africa/Africa_001.jpg");
  ASSERT_GT(jpeg.size(), 1000u);
  struct Case {
    const char* file;
    std::vector<char> bytes;
    bool readable;
  };
  const std::vector<Case> cases = {
      {"whole.jpg", jpeg, true},
      {"half.jpg", {jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2)}, false},
      {"nearlywhole.jpg", {jpeg.begin(), jpeg.end() - 2}, false},
      {"header.jpg", {jpeg.begin(), jpeg.begin() + 200}, false},
      {"noise.jpg", std::vector<char>(4096, '\x5a'), false},
      {"empty.png", {}, false},
  };
  for (const Case& c : cases) Write(folder / c.file, c.bytes);
  Resources resources(folder);
  std::vector<std::string> errors;
  Log::SetEcho(false);
  Log::SetListener([&](Log::Level level, std::string_view line) {
    if (level == Log::Level::Error) errors.emplace_back(line);
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    errors.clear();
    std::string name = std::filesystem::path(c.file).stem().string();
    auto sprite = resources.LoadSprite(name);
    EXPECT_EQ(sprite != nullptr, c.readable);
    EXPECT_EQ(errors.size(), c.readable ? 0u : 1u);
    if (!c.readable && !errors.empty()) {
      EXPECT_NE(errors[0].find(name), std::string::npos) << errors[0];
    }
  }
  Log::SetListener({});
  Log::SetEcho(true);
  std::filesystem::remove_all(folder);
}

// In the browser the photographs come in a second package after the title
// is up. Their names are listed in the first (a ".later" file at the top of
// the folder), so they are known from the start: until a file is there it
// reads as no picture, like a missing one, and once it is there the next ask
// gets it (nothing remembers the miss).
TEST(ResourcesTest, AFileListedAsArrivingLaterIsKnownAndReadsOnceItIsThere) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "globelle-resources-later-test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "UI");
  Write(folder / "UI/Here.txt", {'h'});
  Write(folder / ".later", {'P', 'i', 'c', 's', '/', 'A', '_', '1', '.', 'j', 'p', 'g', '\n',
                            'U', 'I', '/', 'H', 'e', 'r', 'e', '.', 'p', 'n', 'g', '\n'});

  Resources resources(folder);
  EXPECT_TRUE(resources.Exists("pics/a_1"));
  EXPECT_EQ(resources.NamesUnder("Pics"), std::vector<std::string>{"pics/a_1"});
  EXPECT_FALSE(resources.Exists(".later")) << "the list itself is no resource";
  EXPECT_EQ(resources.LoadSprite("Pics/A_1"), nullptr);

  std::filesystem::create_directories(folder / "Pics");
  Write(folder / "Pics/A_1.jpg", Bytes(EngineFixture::AssetsDir() / "Pictures/Africa/Africa_001.jpg"));
  auto picture = resources.LoadSprite("Pics/A_1");
  ASSERT_NE(picture, nullptr);
  EXPECT_GT(picture->texture->Width(), 0);
  // A listed name that also came in the first package keeps the preferred
  // extension's file, as if both had been on disk.
  EXPECT_EQ(resources.PathOf("UI/Here")->extension(), ".png");
  std::filesystem::remove_all(folder);
}
