/*
 * Drives one stage's cell: it shows the photograph, switches markings, stamp and stars to match
 * the stage's state, and decides what a tap leads to. SetState is the one place that writes
 * _state, and OnClickStageCell branches on that value. An open or cleared stage goes straight to
 * OpenStage; an ad stage gets there through the video's callback, which saves the unlock first.
 * The list must hand over category, number, size, board and views before a tap can open anything.
 */
#include "stagelist/StageCell.h"

#include <filesystem>

#include "ads/GlobalAdManager.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "records/PhotoAlbum.h"
#include "records/RegionClearStageData.h"
#include "sound/SoundManager.h"
#include "stagelist/StageView.h"

namespace {

void SetActive(engine::GameObject* object, bool on) {
  if (object) object->SetActive(on);
}

}  // namespace

void StageCell::InitStageCell(std::string pictureName) {
  auto picture = GetEngine().GetResources().LoadStreamedSprite(pictureName);
  // A failed load keeps the name, which is what makes Update go on looking for the file.
  _awaitedPicture = picture ? "" : std::move(pictureName);
  if (sPicture) sPicture->Sprite(std::move(picture));
}

void StageCell::Update() {
  if (_awaitedPicture.empty()) return;
  engine::Resources& resources = GetEngine().GetResources();
  auto path = resources.PathOf(_awaitedPicture);
  std::error_code error;
  if (!path) {
    _awaitedPicture.clear();
    return;
  }
  // Asked only once the file is there: each failed read says so in the log.
  if (std::filesystem::exists(*path, error)) InitStageCell(std::move(_awaitedPicture));
}

void StageCell::SetState(int state) {
  bool isAd = _type == StageType::AD;
  auto look = [this](size_t index) {
    if (sPicture && index < Materials.size()) sPicture->Look(Materials[index]);
  };
  // The credit shows only on a cleared cell whose text is already filled in, so the text has to be
  // set before this call, as StageView does.
  if (state >= static_cast<int>(StageCellState::LOCK) && state <= static_cast<int>(StageCellState::CLEAR))
    SetActive(sCreditObject,
              static_cast<StageCellState>(state) == StageCellState::CLEAR && sCredit && !sCredit->Content().empty());
  switch (static_cast<StageCellState>(state)) {
    case StageCellState::LOCK:
      SetActive(sNormalMarking, !isAd);
      SetActive(sAdMarking, isAd);
      SetActive(sStampImageObject, false);
      break;
    case StageCellState::UNLOCK:
      SetActive(sNormalMarking, false);
      SetActive(sAdMarking, false);
      SetActive(sStampImageObject, false);
      look(1);
      break;
    // No look is chosen here, so the photograph keeps the one it has.
    case StageCellState::ADUNLOCK:
      SetActive(sNormalMarking, false);
      SetActive(sAdMarking, true);
      SetActive(sStampImageObject, false);
      break;
    case StageCellState::CLEAR:
      SetActive(sNormalMarking, false);
      SetActive(sAdMarking, false);
      SetActive(sStampImageObject, true);
      look(0);
      break;
    // An unknown number returns before _state is written, leaving the cell as it was.
    default: return;
  }
  _state = state;
}

void StageCell::SetFrame(int frameNum) {
  SetActive(sFrame, true);
  if (sFrameImage) sFrameImage->Sprite(sStampFrameImage);
  SetActive(sStars[0], true);
  int stars = RegionStagePlayData::StarsFor(frameNum);
  // The first star is lit for any result; two stars add the second, three add both.
  SetActive(sStars[1], stars >= 2);
  SetActive(sStars[2], stars == 3);
}

int StageCell::StarCount() const {
  // Goes by the frame object rather than _state, so a cleared cell that never had SetFrame called
  // counts 0.
  if (!sFrame || !sFrame->ActiveSelf()) return 0;
  int count = 0;
  for (engine::GameObject* star : sStars)
    if (star && star->ActiveSelf()) ++count;
  return count;
}

void StageCell::OnClickStageCell() {
  if (SoundManager* sound = SoundManager::Manager.Get()) sound->ButtonClickSound();
  switch (static_cast<StageCellState>(_state)) {
    case StageCellState::UNLOCK:
    case StageCellState::CLEAR: OpenStage(); break;
    case StageCellState::ADUNLOCK:
      if (GlobalAdManager* ads = GlobalAdManager::Manager.Get()) {
        // The list may be rebuilt while the video plays; its cells go then.
        ads->ShowRewardedVideo(true, [cell = engine::ObjectRef<StageCell>(this)](bool isOK) {
          if (StageCell* live = cell.Get()) live->OnCallbackOpenReward(isOK);
        });
      }
      break;
    case StageCellState::LOCK: break;
  }
}

void StageCell::OnCallbackOpenReward(bool _isOK) {
  if (!_isOK) return;
  // The record is updated before the stage is opened, so the unlock paid for by the video holds
  // even if the board cannot be made.
  RegionClearStageData::SetCategoryStageState(_currentCategoryName, _stageNum, StageCellState::UNLOCK);
  SetState(static_cast<int>(StageCellState::UNLOCK));
  OpenStage();
}

void StageCell::OnClickRemoveButton() {
  if (_stageView && _stageView->sViewController) _stageView->sViewController->AskRemovePhoto(_stageNum);
}

void StageCell::OpenStage() {
  if (PhotoAlbum::IsAlbum(_currentCategoryName) && _stageView && _stageView->sViewController) {
    _stageView->sViewController->AskDifficulty(_column, _row, _currentCategoryName, _stageNum);
    return;
  }
  // The board counts stages from 0 and the cell from 1: stage 5 is passed as 4 here, but as 5 to
  // the difficulty question above.
  if (!_board || !_board->MakeBoard(_column, _row, _currentCategoryName, _stageNum - 1)) {
    if (_stageView) _stageView->ShowPictureMissing();
    // One photograph that cannot be shown must not close the rest of the
    // region: "pick another one" needs another one open.
    if (_board) _board->OpenFollowingStages(_currentCategoryName, _stageNum - 1);
    return;
  }
  SetActive(_transitionBackground, true);
  if (_gameView) _gameView->ShowGameView();
}
