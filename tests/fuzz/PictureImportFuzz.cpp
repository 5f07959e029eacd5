// A player's own picture on any bytes: it is made into both copies, or
// refused with a reason and no copy left behind; its EXIF orientation is
// always one of the eight.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/PictureImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetEcho(false);
  static const std::filesystem::path folder = [] {
    auto dir = std::filesystem::temp_directory_path() / ("globelle-fuzz-picture-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
  }();
  const std::span<const uint8_t> bytes(data, size);
  int orientation = engine::PictureImport::ExifOrientation(bytes);
  if (orientation < 1 || orientation > 8) std::abort();
  const std::filesystem::path copy = folder / "copy.jpg", cell = folder / "cell.jpg";
  auto result = engine::PictureImport::Import(bytes, {{copy, 64, 48}, {cell, 16, 12}});
  bool done = result.outcome == engine::PictureImport::Outcome::Done;
  if (done != (std::filesystem::exists(copy) && std::filesystem::exists(cell))) std::abort();
  if (!done && (result.why.empty() || std::filesystem::exists(copy) || std::filesystem::exists(cell))) std::abort();
  std::filesystem::remove(copy);
  std::filesystem::remove(cell);
  return 0;
}
