// Marks a UI element that a tap presses although it is no Button (a map
// marker the map itself reads taps for): the focus ring stops on it, and
// Enter taps its centre. Buttons need no mark.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Focusable : public Component {};

}  // namespace engine
