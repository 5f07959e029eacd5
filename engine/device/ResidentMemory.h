// How much memory this process keeps resident, from the kernel's own
// account: the program logs it with its first frame and the benchmarks
// report it against their targets.
#pragma once

namespace engine {

class ResidentMemory {
 public:
  // Megabytes resident now; 0 where the system does not say.
  static double Megabytes();
  // The same of another process (a benchmark's child); 0 once it has gone.
  static double Megabytes(int pid);
};

}  // namespace engine
