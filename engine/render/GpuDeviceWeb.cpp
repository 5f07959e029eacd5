/*
 * Gives a fixed, non-empty answer, so no folder is ever read.
 */
#include "engine/render/GpuDevice.h"

namespace engine {

std::string GpuDevice::Find(const std::filesystem::path& /*folder*/) { return "the browser's WebGL"; }

}  // namespace engine
