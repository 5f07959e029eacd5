// A player's own 24-megapixel camera JPEG (6000 x 4000, made here, never kept
// in the repository) joining My photos:
//   BM_ImportCameraJpeg   the import itself in this process: the file read,
//                         its SHA-1, the reduced decode, the two copies written;
//   BM_GameWithCameraJpeg the whole game, headless, started with
//                         --add-photo on it, against the same start without:
//                         the child's peak resident memory (wait4), so the
//                         figure is what the import adds to a real session.
// A whole decode would hold 72 MB of pixels alone; the reduced one a quarter
// of the picture's sides (1500 x 1000, 4.5 MB).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "bench/ChildProcess.h"
#include "engine/crypto/Sha1.h"
#include "engine/resources/PictureImport.h"
#include "records/PhotoAlbum.h"
#include "tests/support/TestPictures.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

const std::filesystem::path& Work() {
  static const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("globelle-photo-bench-" + std::to_string(std::random_device{}()));
  return work;
}

// A camera-like picture: smooth light with fine texture, so it codes to a
// camera's few megabytes rather than to a flat colour's few kilobytes.
const std::filesystem::path& CameraJpeg() {
  static const std::filesystem::path file = [] {
    std::filesystem::create_directories(Work());
    std::mt19937 noise(7);
    auto bytes = testing_support::TestPictures::Jpeg(kWidth, kHeight, [&](int x, int y) {
      uint32_t grain = noise() % 24;
      uint32_t r = (x * 200 / kWidth + grain) & 0xff, g = (y * 200 / kHeight + grain) & 0xff, b = (96 + grain) & 0xff;
      return r << 16 | g << 8 | b;
    });
    std::filesystem::path path = Work() / "camera.jpg";
    testing_support::TestPictures::Write(path, bytes);
    return path;
  }();
  return file;
}

void BM_ImportCameraJpeg(benchmark::State& state) {
  const std::filesystem::path& file = CameraJpeg();
  engine::PictureImport::Result result;
  for (auto _ : state) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string sha1 =
        engine::Sha1::HexDigest(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    result = engine::PictureImport::Import(
        bytes, {{Work() / (sha1 + ".jpg"), PhotoAlbum::kPhotoWidth, PhotoAlbum::kPhotoHeight},
                {Work() / (sha1 + "_cell.jpg"), PhotoAlbum::kCellWidth, PhotoAlbum::kCellHeight}});
    benchmark::DoNotOptimize(result);
  }
  if (result.outcome != engine::PictureImport::Outcome::Done) state.SkipWithError(result.why.c_str());
  state.counters["fileMB"] = static_cast<double>(std::filesystem::file_size(file)) / (1 << 20);
  state.counters["decodedW"] = result.decodedWidth;
  state.counters["decodedH"] = result.decodedHeight;
}
BENCHMARK(BM_ImportCameraJpeg)->Unit(benchmark::kMillisecond)->Iterations(5);

// The game's peak resident memory in MB over one headless run of a few frames.
double GamePeakMb(const std::vector<std::string>& extra) {
  const std::filesystem::path program =
      std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "globelle";
  const std::filesystem::path script = Work() / "script.txt";
  std::ofstream(script) << "frames 3\n";
  std::filesystem::remove_all(Work() / "data");
  std::vector<std::string> args = {program.string(),           "--headless", "--data-dir",
                                   (Work() / "data").string(), "--script",   script.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  const pid_t pid = bench::ChildProcess::Start(args);
  int status = 0;
  rusage usage{};
  if (!pid || wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_GameWithCameraJpeg(benchmark::State& state) {
  const std::filesystem::path& file = CameraJpeg();
  double with = 0, without = 0;
  for (auto _ : state) {
    without = GamePeakMb({});
    with = GamePeakMb({"--add-photo", file.string()});
  }
  if (with < 0 || without < 0) state.SkipWithError("the game did not run");
  if (!std::filesystem::exists(Work() / "data" / PhotoAlbum::FolderName / PhotoAlbum::IndexName))
    state.SkipWithError("the picture did not join the album");
  state.counters["peakMB"] = with;
  state.counters["peakMBwithout"] = without;
  state.counters["addedMB"] = with - without;
}
BENCHMARK(BM_GameWithCameraJpeg)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
