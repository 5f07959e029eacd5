/*
 * Fills the cell from its scene-wired fields whenever it is enabled, so those must be set by then,
 * and on a tap swaps the category view for that category's stage list.
 */
#include "stagelist/CategoryCell.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "records/ClearStageData.h"
#include "sound/SoundManager.h"

// Only the cleared number is wrapped in tags: 0 of 12 stays plain 0/12, while 3 of 12 colours the
// 3 and leaves /12 as it is.
std::string CategoryCell::CountText(int cleared, int total) {
  std::string count = std::to_string(cleared);
  if (cleared > 0) count = "<color=#02ff2cff><b>" + count + "</b></color>";
  return count + "/" + std::to_string(total);
}

void CategoryCell::OnEnable() {
  if (sStageName) sStageName->Content(sCellName);
  if (sPicture) sPicture->Sprite(sImage);
  if (sStageCount)
    sStageCount->Content(CountText(ClearStageData::GetCategoryClearStageCount(sCellName), sTotalStageCount));
}

void CategoryCell::OnClickCategoryCell() {
  if (SoundManager* sound = SoundManager::Manager.Get()) sound->ButtonClickSound();
  if (!sViewController) return;
  sViewController->ShowCategoryView(false);
  sViewController->ShowStageView(true);
  sViewController->MakeStageCellList(sCellName, sTotalStageCount);
}
