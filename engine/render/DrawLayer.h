// What the renderer draws over the world without knowing what it is: the
// UI's canvases are one such layer (engine/ui/CanvasPass.h). A layer adds
// its commands to the frame after the world and the camera's full-screen
// passes, layers in the order they were added.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class DrawLayer {
 public:
  virtual ~DrawLayer() = default;
  virtual void Draw(RenderBackend& backend) = 0;
};

// A component that takes its object and everything below it out of the
// world layer, because a draw layer draws them (a Canvas does). A component
// itself rather than a second base, so that looking up a component's type
// stays as quick as with one line of descent.
class LayerRoot : public Component {};

}  // namespace engine
