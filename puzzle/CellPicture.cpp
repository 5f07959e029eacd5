/*
 * Converts a cell index into the picture layer's offset and the mask's size, computed in board
 * units and divided by 100 for world units.
 */
#include "puzzle/CellPicture.h"

using engine::Vec3;

Vec3 CellPicture::Show(engine::SpriteRenderer& pictureLayer, engine::SpriteMask& mask,
                       std::shared_ptr<engine::Sprite> picture, float xsize, float ysize, int column, int row) {
  engine::Transform& layer = pictureLayer.GetTransform();
  Vec3 scale = layer.LocalScale();
  // Measured before the move below empties the pointer; a null picture counts as size 0.
  float width = picture ? picture->Width() * scale.x : 0;
  float height = picture ? picture->Height() * scale.y : 0;
  pictureLayer.Sprite(std::move(picture));
  // A 400-wide picture in cells of 100 shifts by 150 for row 0, by -150 for row 3.
  float across = (width - xsize) / 2 - static_cast<float>(row) * xsize;
  float down = -((height - ysize) / 2 - static_cast<float>(column) * ysize);
  layer.LocalPosition({across / 100, down / 100, layer.LocalPosition().z});

  Vec3 cellScale{xsize / 100, ysize / 100, 1};
  mask.GetTransform().LocalPosition({0, 0, 0});
  mask.GetTransform().LocalScale(cellScale);
  return cellScale;
}
