// One cell of the reference picture above the board. Mini blocks never
// move; the grid item shows their cell frames and the colour item turns
// them from the grey look to full colour.
#pragma once

#include <memory>

#include "engine/resources/Texture.h"
#include "puzzle/PictureCell.h"

class MiniBlock : public PictureCell {
 public:
  // Wired by the mini block template (with the picture, mask and frame).
  engine::SpriteRenderer* sSelectRenderer = nullptr;
  // [0] the full-colour look, [1] the other look; the template starts with [1].
  engine::Texture::Look sMaterials[2] = {engine::Texture::Look::Color, engine::Texture::Look::Grey};

  void InitBlock(float xpos, float ypos, float xsize, float ysize, int columncount, int rowcount,
                 std::shared_ptr<engine::Sprite> picture, int sortingOrderNum);
  void SetMaterial(int num);
  // The mini block's part of the colour wave: gone at once, back after the
  // delay, in colour once fully grown.
  void BlockScaleAni(float delay);
  void ChangeColorBlock(float delay) { BlockScaleAni(delay); }
  void MakeColorBlock() { SetMaterial(0); }
  void SetPosition(float xpos, float ypos);
  // Draws at its own order plus raise; 0 puts it back.
  void RaiseDrawOrder(int raise);
};
