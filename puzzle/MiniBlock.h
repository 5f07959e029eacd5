// One cell of the reference picture above the board. Mini blocks never
// move; the grid item shows their cell frames and the colour item turns
// them from the grey look to full colour.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Sprite.h"

namespace engine {
class GameObject;
}

class MiniBlock : public engine::Component {
 public:
  // Wired by the mini block template.
  engine::SpriteRenderer* sPicture = nullptr;
  engine::SpriteMask* sPictureMask = nullptr;
  engine::GameObject* sSelect = nullptr;
  engine::SpriteRenderer* sSelectRenderer = nullptr;
  // [0] the full-colour look, [1] the other look; the template starts with [1].
  engine::Texture::Look sMaterials[2] = {engine::Texture::Look::Color, engine::Texture::Look::Grey};

  void InitBlock(float xpos, float ypos, float xsize, float ysize, int columncount, int rowcount,
                 std::shared_ptr<engine::Sprite> picture, int sortingOrderNum);
  void SetPictureScale(float xscale, float yscale);
  void SetSelectBlock(bool onoff);
  void SetMaterial(int num);
  // The mini block's part of the colour wave: gone at once, back after the
  // delay, in colour once fully grown.
  void BlockScaleAni(float delay);
  void ChangeColorBlock(float delay) { BlockScaleAni(delay); }
  void MakeColorBlock() { SetMaterial(0); }
  void SetPosition(float xpos, float ypos);

  bool IsPositionMatch() const { return _currentColumn == _initColumn && _currentRow == _initRow; }
  engine::SpriteRenderer* GetPictureRenderer() const { return sPicture; }
  engine::Vec3 GetSpriteMaskScale() const;

  int InitColumn() const { return _initColumn; }
  void InitColumn(int v) { _initColumn = v; }
  int InitRow() const { return _initRow; }
  void InitRow(int v) { _initRow = v; }
  int Index() const { return _index; }

 private:
  int _initColumn = 0;
  int _initRow = 0;
  // Mini blocks never move, so these stay where the template left them.
  int _currentColumn = 0;
  int _currentRow = 0;
  int _index = 0;
};
