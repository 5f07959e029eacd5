// The GPU that `--renderer auto` looks for: where there is none, a GL
// rasteriser in software would cost a 2-D game start-up time and memory for
// nothing. On the desktop that is a device node; the browser always draws
// through its WebGL (a browser without a GPU rasterises WebGL itself, faster
// than SDL's software renderer copying every frame to the canvas).
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class GpuDevice {
 public:
  // What names the GPU: the first device node in the folder (/dev/dri on
  // Linux: a render node or a card), or empty when there is none. The
  // browser's answer names its WebGL, whatever the folder.
  static std::string Find(const std::filesystem::path& folder = "/dev/dri");
};

}  // namespace engine
