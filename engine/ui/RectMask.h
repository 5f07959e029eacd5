// Clips the drawing and the pointer hits of everything below its object to
// its object's rectangle (the bounding box on screen), as a scrolled list's
// viewport needs. The object itself is not clipped by it.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
