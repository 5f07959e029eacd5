/*
 * Answers yes without any check, so callers may start threads.
 */
#include "engine/core/Threads.h"

namespace engine {

bool Threads::Available() { return true; }

}  // namespace engine
