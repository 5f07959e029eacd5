/*
 * Finds the VmRSS line in a process's status file under /proc, and answers 0 when the file or the
 * line is missing.
 */
#include "engine/device/ResidentMemory.h"

#include <fstream>
#include <string>

namespace engine {

namespace {

double FromStatus(const std::string& process) {
  std::ifstream status("/proc/" + process + "/status");
  // The figure is in kB and stod stops at the unit: 204800 kB gives 200.
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

}  // namespace

double ResidentMemory::Megabytes() { return FromStatus("self"); }

double ResidentMemory::Megabytes(int pid) { return FromStatus(std::to_string(pid)); }

}  // namespace engine
