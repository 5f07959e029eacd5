/*
 * Remembers which stage was asked about until the answer comes, then removes that photo on Yes. A
 * stage without a photo opens no question at all.
 */
#include "shell/RemovePhotoPopUp.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "records/PhotoAlbum.h"
#include "shell/OptionPopUp.h"
#include "stagelist/StageView.h"
#include "text/LangManager.h"

void RemovePhotoPopUp::Ask(int32_t stageNum) {
  const PhotoAlbum::Photo* photo = PhotoAlbum::Find(stageNum);
  if (!photo) return;
  OptionPopUp::ClickSound();
  _stageNum = stageNum;
  if (sQuestion)
    sQuestion->Content(LangManager::FillIn(LangManager::GetString(LangText::RemovePhotoQuestion), photo->name));
  GetGameObject().SetActive(true);
}

void RemovePhotoPopUp::OnClickYesButton() {
  OptionPopUp::ClickSound();
  GetGameObject().SetActive(false);
  if (!PhotoAlbum::Remove(_stageNum)) return;
  _stageNum = 0;
  // The list is rebuilt only if it is showing the album, and only after the removal, because the
  // new cell count is read from the album here.
  if (sStageView && PhotoAlbum::IsAlbum(sStageView->CurrentCategoryName()))
    sStageView->MakeStageCellList(PhotoAlbum::RegionName, static_cast<int>(PhotoAlbum::Photos().size()));
}

void RemovePhotoPopUp::OnClickNoButton() {
  OptionPopUp::ClickSound();
  _stageNum = 0;
  GetGameObject().SetActive(false);
}
