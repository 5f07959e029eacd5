/*
 * Places one cell of the reference picture and changes its look, size and draw order. InitBlock
 * has to run first, because RaiseDrawOrder counts from the order it keeps in _index.
 */
#include "puzzle/MiniBlock.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenEngine.h"

using engine::Vec3;

void MiniBlock::InitBlock(float xpos, float ypos, float xsize, float ysize, int columncount, int rowcount,
                          std::shared_ptr<engine::Sprite> picture, int sortingOrderNum) {
  Vec3 cellScale = ShowCell(std::move(picture), xsize, ysize, columncount, rowcount);
  if (sSelect) sSelect->GetTransform().LocalScale(cellScale);

  sPicture->SortingOrder(sortingOrderNum);
  if (sSelectRenderer) sSelectRenderer->SortingOrder(sortingOrderNum);
  _index = sortingOrderNum;
  // Board units are hundredths of a world unit, so an xpos of -105 lands at -1.05.
  GetTransform().Position({xpos / 100, ypos / 100, 1});
}

void MiniBlock::SetMaterial(int num) { sPicture->Look(num != 0 ? sMaterials[1] : sMaterials[0]); }

void MiniBlock::BlockScaleAni(float delay) {
  engine::GameObject& self = GetGameObject();
  // Read before the scale is zeroed, since this is the size the tween grows back to.
  Vec3 full = self.GetTransform().LocalScale();
  self.GetTransform().LocalScale({0, 0, 1});
  GetEngine().Tweens().Board().Scale(&self, full, 0.2f).Delay(delay).OnComplete([this] { MakeColorBlock(); }).Start();
}

void MiniBlock::RaiseDrawOrder(int raise) {
  sPicture->SortingOrder(_index + raise);
  if (sSelectRenderer) sSelectRenderer->SortingOrder(_index + raise);
}

// Puts z at 0, where InitBlock puts it at 1.
void MiniBlock::SetPosition(float xpos, float ypos) { GetTransform().Position({xpos / 100, ypos / 100, 0}); }
