// The reference picture above the board: the stage's photograph whole and
// small, built from the same grid as the board, one mini block per cell in
// its home place, so that the grid and colour items can act cell by cell.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/resources/Sprite.h"
#include "puzzle/BlockGrid.h"
#include "puzzle/MiniBlock.h"

class MiniBoard : public engine::Component {
 public:
  // Wired by the scene: the holder of the reference picture (the mini
  // blocks are its children) and the mini block template.
  engine::GameObject* sPictureBoard = nullptr;
  engine::Template sBlockTemplate;

  engine::GameObject* PictureBoard() const { return sPictureBoard; }
  void ShowPictureBoard();
  void UnShowPictureBoard();
  // Builds the reference picture of columncount x rowcount cells, 250 board
  // units wide; stageNum is not needed.
  void MakeBoard(int columncount, int rowcount, int stageNum, std::shared_ptr<engine::Sprite> picture);
  // The grid item: every cell's frame, until the next build.
  void MakeGrid();
  // The colour item; num is not needed.
  void SetAllBlockMaterial(int num) {
    (void)num;
    ChangeColorAllBlock();
  }
  // The colour wave: one diagonal after another, 0.1 s apart.
  void ChangeColorAllBlock();

  MiniBlock* BlockAt(int column, int row) const { return _miniBoard.At(column, row); }
  int ColumnCount() const { return _currentColumn; }
  int RowCount() const { return _currentRow; }
  float DivideXsize() const { return _divideXsize; }
  float DivideYsize() const { return _divideYsize; }

 private:
  void DestroyBlocks();

  BlockGrid<MiniBlock> _miniBoard;
  float _divideXsize = 0;
  float _divideYsize = 0;
  int _xmargin = 230;
  float _ypos = 5.0f;
  float _width = 2.5f;
  int _currentColumn = 0;
  int _currentRow = 0;
};
