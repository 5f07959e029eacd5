// The world map picture as a grid of tiles under the map's rectangle. The
// whole picture is far larger than the texture limit of many phone GPUs and
// than the memory a phone game should spend on it, so only the tiles that
// cross the screen are shown; each is read from its file the first time it
// comes into view and then lives only in the renderer (see
// Resources::LoadStreamedSprite).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {
class RectTransform;
}

class EarthMapTiles : public engine::Component {
 public:
  // Tiles within this many canvas units outside the screen are shown too,
  // so a map moved by a tween later in the frame never bares a gap.
  static constexpr float kMargin = 96;

  struct Tile {
    engine::GameObject* object = nullptr;  // an Image anchored on its part of the map
    std::string picture;                   // resource name
    int width = 0, height = 0;             // pixels
  };
  // Set in the scene.
  std::vector<Tile> sTiles;

  // The tiles shown now.
  int ShownCount() const;

 protected:
  void Start() override { Refresh(); }
  void Update() override { Refresh(); }

 private:
  // Shows the tiles in view, loading their pictures when first needed, and
  // hides the rest.
  void Refresh();
};
