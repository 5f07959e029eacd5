/*
 * Chooses a GPU device node by file name alone, without opening it; the paths are sorted because a
 * directory listing has no set order.
 */
#include "engine/render/GpuDevice.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace engine {

std::string GpuDevice::Find(const std::filesystem::path& folder) {
  std::error_code error;
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("renderD") || name.starts_with("card")) found.push_back(entry.path().string());
  }
  if (found.empty()) return {};
  // "card0" sorts before "renderD128", so a card wins over a render node.
  std::sort(found.begin(), found.end());
  return found.front();
}

}  // namespace engine
