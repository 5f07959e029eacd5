/*
 * Shows one cell of a picture by sliding the whole sprite under a mask of the cell's size; the
 * scale has to be set before ShowCell, which measures the picture with it.
 */
#include "puzzle/PictureCell.h"

#include "engine/core/GameObject.h"

using engine::Vec3;

void PictureCell::SetPictureScale(float xscale, float yscale) {
  sPicture->GetTransform().LocalScale({xscale, yscale, 1});
}

void PictureCell::SetSelectBlock(bool onoff) {
  if (sSelect) sSelect->SetActive(onoff);
}

bool PictureCell::IsSelected() const { return sSelect && sSelect->ActiveSelf(); }

Vec3 PictureCell::GetSpriteMaskScale() const { return sPictureMask->GetTransform().LossyScale(); }

Vec3 PictureCell::ShowCell(std::shared_ptr<engine::Sprite> picture, float xsize, float ysize, int column, int row) {
  engine::Transform& layer = sPicture->GetTransform();
  Vec3 scale = layer.LocalScale();
  float width = picture ? picture->Width() * scale.x : 0;
  float height = picture ? picture->Height() * scale.y : 0;
  sPicture->Sprite(std::move(picture));
  // At a scaled width of 600 and an xsize of 200, row 0 gives 200, so the picture moves right and
  // its leftmost cell lies under the mask; row 2 gives -200.
  float across = (width - xsize) / 2 - static_cast<float>(row) * xsize;
  float down = -((height - ysize) / 2 - static_cast<float>(column) * ysize);
  layer.LocalPosition({across / 100, down / 100, layer.LocalPosition().z});

  Vec3 cellScale{xsize / 100, ysize / 100, 1};
  sPictureMask->GetTransform().LocalPosition({0, 0, 0});
  sPictureMask->GetTransform().LocalScale(cellScale);
  return cellScale;
}
