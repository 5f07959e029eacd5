/*
 * Keeps only the map tiles near the screen active. Refresh runs at the start and on each update:
 * it takes the map's bounds in screen pixels, places each tile inside them by its anchors, and
 * switches the tile on or off to match.
 */
#include "worldmap/EarthMapTiles.h"

#include "engine/Engine.h"
#include "engine/input/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

int EarthMapTiles::ShownCount() const {
  int shown = 0;
  for (const Tile& tile : sTiles) shown += tile.object && tile.object->ActiveSelf() ? 1 : 0;
  return shown;
}

void EarthMapTiles::Refresh() {
  auto* rect = GetComponent<RectTransform>();
  auto* canvas = GetGameObject().GetComponentInParent<Canvas>();
  if (!rect || !canvas) return;
  Vec2 corners[4];
  rect->ScreenCorners(corners);
  Rect map = RectTransform::BoundsOf(corners);
  Vec2 screen = GetEngine().MainCamera().ScreenSize();
  // The bounds are in pixels, so the margin is converted too: 96 canvas units at a scale factor of
  // 2 are 192 pixels.
  float margin = kMargin * canvas->ScaleFactor();
  for (Tile& tile : sTiles) {
    auto* tileRect = tile.object ? tile.object->GetComponent<RectTransform>() : nullptr;
    if (!tileRect) continue;
    // The tile's part of the map, from its anchors (y up) to screen pixels (y down).
    Vec2 lo = tileRect->AnchorMin(), hi = tileRect->AnchorMax();
    float left = map.x + lo.x * map.width, right = map.x + hi.x * map.width;
    float top = map.y + (1 - hi.y) * map.height, bottom = map.y + (1 - lo.y) * map.height;
    bool inView = right >= -margin && left <= screen.x + margin && bottom >= -margin && top <= screen.y + margin;
    if (inView) {
      auto* image = tile.object->GetComponent<Image>();
      // The sprite doubles as the loaded mark, so a tile that returns to view is not requested
      // again.
      if (image && !image->Sprite())
        image->Sprite(GetEngine().GetResources().LoadStreamedSprite(tile.picture, tile.width, tile.height));
    }
    if (tile.object->ActiveSelf() != inView) tile.object->SetActive(inView);
  }
}
