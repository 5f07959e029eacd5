// make-cell-pictures: the stage list's small copies of the photographs.
//
//   make-cell-pictures ASSETS_DIR
//
// For every photograph Pictures/<Region>/<Region>_NNN.jpg it writes
// Pictures/<Region>/Cells/<Region>_NNN.jpg at a third of its size (360 x 270
// for a 1080 x 810 photograph). A list of thirty stages then decodes thirty
// small pictures instead of thirty whole photographs, in a few milliseconds
// and a tenth of the memory. Run it again after the photographs change; the
// content checker proves every stage has its cell picture.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kDivisor = 3;
constexpr int kQuality = 85;

bool MakeCellPicture(const fs::path& photo, const fs::path& cell) {
  SDL_Surface* loaded = IMG_Load(photo.c_str());
  if (!loaded) {
    std::fprintf(stderr, "%s: %s\n", photo.c_str(), IMG_GetError());
    return false;
  }
  SDL_Surface* source = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  SDL_Surface* small = source ? SDL_CreateRGBSurfaceWithFormat(0, source->w / kDivisor, source->h / kDivisor, 32,
                                                               SDL_PIXELFORMAT_ARGB8888)
                              : nullptr;
  bool ok = small && SDL_SoftStretchLinear(source, nullptr, small, nullptr) == 0;
  if (ok) {
    fs::create_directories(cell.parent_path());
    ok = IMG_SaveJPG(small, cell.c_str(), kQuality) == 0;
  }
  if (!ok) std::fprintf(stderr, "%s: %s\n", cell.c_str(), SDL_GetError());
  SDL_FreeSurface(small);
  SDL_FreeSurface(source);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-cell-pictures ASSETS_DIR\n");
    return 2;
  }
  const fs::path pictures = fs::path(argv[1]) / "Pictures";
  if (IMG_Init(IMG_INIT_JPG) == 0) {
    std::fprintf(stderr, "JPEG support is missing: %s\n", IMG_GetError());
    return 1;
  }
  int made = 0, failed = 0;
  for (const auto& region : fs::directory_iterator(pictures)) {
    if (!region.is_directory()) continue;
    for (const auto& photo : fs::directory_iterator(region.path())) {
      if (!photo.is_regular_file() || photo.path().extension() != ".jpg") continue;
      fs::path cell = region.path() / "Cells" / photo.path().filename();
      (MakeCellPicture(photo.path(), cell) ? made : failed)++;
    }
  }
  IMG_Quit();
  std::printf("%d cell pictures written, %d failed\n", made, failed);
  return failed == 0 ? 0 : 1;
}
