// What a board block and a reference-picture block share: one cell of the
// stage's photograph (the whole picture shifted under the block and clipped
// by the block's mask), its frame, its home cell and the cell it stands in.
// Cells are [column, row] with the column index running down.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Sprite.h"

namespace engine {
class GameObject;
}

class PictureCell : public engine::Component {
 public:
  // Wired by the template.
  engine::SpriteRenderer* sPicture = nullptr;
  engine::SpriteMask* sPictureMask = nullptr;
  engine::GameObject* sSelect = nullptr;

  void SetPictureScale(float xscale, float yscale);
  // Shows or hides the frame.
  void SetSelectBlock(bool onoff);
  bool IsSelected() const;
  // Standing in its home cell.
  bool IsPositionMatch() const { return _currentColumn == _initColumn && _currentRow == _initRow; }
  engine::SpriteRenderer* GetPictureRenderer() const { return sPicture; }
  // The mask's size in world units: the block's rectangle.
  engine::Vec3 GetSpriteMaskScale() const;

  int InitColumn() const { return _initColumn; }
  void InitColumn(int v) { _initColumn = v; }
  int InitRow() const { return _initRow; }
  void InitRow(int v) { _initRow = v; }
  int CurrentColumn() const { return _currentColumn; }
  void CurrentColumn(int v) { _currentColumn = v; }
  int CurrentRow() const { return _currentRow; }
  void CurrentRow(int v) { _currentRow = v; }
  int Index() const { return _index; }

 protected:
  // Shows cell [column, row] (xsize x ysize board units) of the picture,
  // which keeps the scale SetPictureScale gave it; answers the cell's size
  // in world units, to which the mask is scaled.
  engine::Vec3 ShowCell(std::shared_ptr<engine::Sprite> picture, float xsize, float ysize, int column, int row);

  int _initColumn = 0;
  int _initRow = 0;
  int _currentColumn = 0;
  int _currentRow = 0;
  int _index = 0;
};
