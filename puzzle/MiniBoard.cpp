/*
 * Builds the reference picture cell by cell from the template and keeps the blocks in _miniBoard,
 * which the grid and colour effects walk afterwards. Each build first destroys the blocks of the
 * one before. The column index runs down the picture and the row index across it.
 */
#include "puzzle/MiniBoard.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "sound/SoundManager.h"

void MiniBoard::ShowPictureBoard() {
  if (sPictureBoard) sPictureBoard->SetActive(true);
}

void MiniBoard::UnShowPictureBoard() {
  if (sPictureBoard) sPictureBoard->SetActive(false);
}

void MiniBoard::DestroyBlocks() {
  for (MiniBlock* block : _miniBoard)
    if (block) GetEngine().GetScene().Destroy(&block->GetGameObject());
  _miniBoard.Clear();
}

void MiniBoard::MakeBoard(int columncount, int rowcount, int /*stageNum*/, std::shared_ptr<engine::Sprite> picture) {
  DestroyBlocks();
  // The old blocks are already gone here, so a missing picture leaves the board empty.
  if (!picture || picture->Width() <= 0 || !sPictureBoard) return;
  _currentColumn = columncount;
  _currentRow = rowcount;
  // Scales the picture to 250 units wide: 1000 x 1500 pixels give v = 0.25 and a height of 375, so
  // five columns are 75 units high each.
  float v = _width * 100 / picture->Width();
  _divideXsize = rowcount > 0 ? 250.0f / static_cast<float>(rowcount) : 0;
  _divideYsize = columncount > 0 ? picture->Height() * v / static_cast<float>(columncount) : 0;

  _miniBoard.Assign(columncount, rowcount);
  engine::Scene& scene = GetEngine().GetScene();
  for (int i = 0; i < columncount; ++i) {
    for (int j = 0; j < rowcount; ++j) {
      engine::GameObject* object = scene.Instantiate(sBlockTemplate);
      MiniBlock* block = object ? object->GetComponent<MiniBlock>() : nullptr;
      if (!block) {
        engine::Log::Error("the mini block template gives no MiniBlock; the reference picture stays empty");
        // Removes the cells placed so far as well, so that no partial picture stays.
        DestroyBlocks();
        return;
      }
      _miniBoard.Set(i, j, block);
      block->SetPictureScale(v, v);
      object->GetTransform().Position({0, 0, 0});
      object->SetParent(sPictureBoard, true);
      block->InitColumn(i);
      block->InitRow(j);
      // Cell centres, with y falling as i grows. In a 5 x 5 grid of 50 x 75 cells the first lies
      // at (-105, 462.5).
      float x = -360.0f + static_cast<float>(_xmargin) + _divideXsize / 2 + static_cast<float>(j) * _divideXsize;
      float y = 100.0f * _ypos - _divideYsize / 2 - static_cast<float>(i) * _divideYsize;
      block->InitBlock(x, y, _divideXsize, _divideYsize, i, j, picture, i * rowcount + j);
    }
  }
}

void MiniBoard::MakeGrid() {
  if (SoundManager* sound = SoundManager::Manager.Get()) sound->ButtonClickSound();
  for (MiniBlock* block : _miniBoard)
    if (block) block->SetSelectBlock(true);
}

void MiniBoard::ChangeColorAllBlock() {
  // The delay grows with the distance from the first cell: 0.2 s at (0, 0), 1 s at (4, 4).
  for (MiniBlock* block : _miniBoard)
    if (block) block->BlockScaleAni(static_cast<float>(block->InitColumn() + block->InitRow() + 2) / 10.0f);
}
