#include "engine/core/Statics.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Function-local, so it exists before the first registrar of any file runs.
std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> resets;
  return resets;
}

}  // namespace

void Statics::Join(void (*reset)()) {
  auto& resets = Resets();
  if (std::find(resets.begin(), resets.end(), reset) == resets.end()) resets.push_back(reset);
}

void Statics::ResetAll() {
  for (void (*reset)() : Resets()) reset();
}

}  // namespace engine
