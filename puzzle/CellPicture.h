// Shows one cell of a photograph: the whole picture shifted under a block so
// that the cell lies at the block's centre, clipped by the block's mask.
// Board blocks and the reference picture's mini blocks are cut the same way.
#pragma once

#include <memory>

#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Sprite.h"

class CellPicture {
 public:
  // Cell [column, row] (column down, row across) of size xsize x ysize board
  // units; the picture layer keeps the scale it was given and its depth.
  // Answers the mask's scale, the cell's size in world units.
  static engine::Vec3 Show(engine::SpriteRenderer& pictureLayer, engine::SpriteMask& mask,
                           std::shared_ptr<engine::Sprite> picture, float xsize, float ysize, int column, int row);
};
