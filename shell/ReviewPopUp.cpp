/*
 * Shows and hides the review question through its own game object; only the write button also
 * opens the store page and calls OPENREVIEW.
 */
#include "shell/ReviewPopUp.h"

#include "engine/Engine.h"
#include "engine/device/Device.h"
#include "records/GameDefine.h"
#include "settings/BuildSettings.h"

void ReviewPopUp::OpenReviewPopUp() { GetGameObject().SetActive(true); }

void ReviewPopUp::OnClickWriteReviewButton() {
  GetEngine().GetDevice().OpenURL(BuildSettings::StorePage);
  GameDefine::OPENREVIEW(0);
  GetGameObject().SetActive(false);
}

void ReviewPopUp::OnClickLatterButton() { GetGameObject().SetActive(false); }
