#include "puzzle/GameView.h"

#include <string>

#include "ads/GlobalAdManager.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "puzzle/Board.h"
#include "puzzle/ColorUseCount.h"
#include "puzzle/GridUseCount.h"
#include "puzzle/HintUseCount.h"
#include "puzzle/MiniBoard.h"
#include "puzzle/UndoUseCount.h"
#include "records/GameDefine.h"
#include "records/PhotoCredits.h"
#include "records/RegionClearStageData.h"
#include "records/StageData.h"
#include "records/StageInProgress.h"
#include "records/TravelState.h"
#include "settings/BuildSettings.h"
#include "sound/SoundManager.h"
#include "text/CustomGlobalTextScriptUI.h"
#include "text/LangManager.h"
#include "text/Toast.h"

namespace {

// What a rewarded video adds to an item.
constexpr int kRewardItems = 3;

template <class Counter>
Counter* CounterOf(engine::Button* button) {
  return button ? button->GetGameObject().GetComponent<Counter>() : nullptr;
}

template <class Counter>
void AddItems(engine::Button* button, int count) {
  if (Counter* counter = CounterOf<Counter>(button)) counter->ItemCount(counter->ItemCount() + count);
}

}  // namespace

HintUseCount* GameView::HintCounter() const { return CounterOf<HintUseCount>(sHintButton); }
GridUseCount* GameView::GridCounter() const { return CounterOf<GridUseCount>(sGridButton); }
UndoUseCount* GameView::UndoCounter() const { return CounterOf<UndoUseCount>(sUndoButton); }
ColorUseCount* GameView::ColorCounter() const { return CounterOf<ColorUseCount>(sColorButton); }

void GameView::Start() {
  if (objHand) objHand->SetActive(false);
  if (GameDefine::TUTORIALOPEN()) {
    GameDefine::TUTORIALOPEN(false);
    if (sTutorialPopUp) sTutorialPopUp->SetActive(true);
  }
}

void GameView::Update() {
  // A new board clears both flags; the marks follow in the same frame.
  ShowItemsInUse();
  if (_undosWaiting == 0 || !sBoard || sBoard->IsExchangeRunning()) return;
  --_undosWaiting;
  // An exchange that completed the picture has cleared the stage: there is
  // nothing left to take back, and the item stays unspent.
  if (sBoard->Enabled() && sBoard->InputOK()) {
    sBoard->InitSelectBlock();
    UndoLastExchange();
  } else {
    _undosWaiting = 0;
  }
}

void GameView::UndoLastExchange() {
  UndoUseCount* counter = UndoCounter();
  if (!counter || !sBoard) return;
  int count = counter->ItemCount();
  if (count <= 0 || sBoard->GetSavePlayDataCount() == 0) return;
  sBoard->UndoPlay();
  counter->ItemCount(count - 1);
  sBoard->SpendItem(StageInProgress::Undo);
}

void GameView::OnDisable() { _undosWaiting = 0; }

void GameView::ShowItemsInUse() const {
  if (!sBoard) return;
  if (GridUseCount* grid = GridCounter(); grid && grid->IsInUse() != sBoard->IsGridOk())
    grid->InUse(sBoard->IsGridOk());
  if (ColorUseCount* colour = ColorCounter(); colour && colour->IsInUse() != _miniboardColor)
    colour->InUse(_miniboardColor);
}

void GameView::SayInUse() { Toast::Show(LangText::ItemInUse); }

void GameView::Dump(nlohmann::ordered_json& out) const {
  auto item = [](UseCountControl* counter, bool servesBoard) {
    nlohmann::ordered_json entry;
    if (!counter) return entry;
    entry["count"] = counter->ItemCount();
    entry["video"] = counter->GetState() == 1;
    if (servesBoard) entry["inUse"] = counter->IsInUse();
    return entry;
  };
  auto& items = out["items"];
  items["hint"] = item(HintCounter(), false);
  items["undo"] = item(UndoCounter(), false);
  items["grid"] = item(GridCounter(), true);
  items["colour"] = item(ColorCounter(), true);
}

void GameView::ButtonClickSound() const {
  if (SoundManager* sound = SoundManager::Manager.Get()) sound->ButtonClickSound();
}

void GameView::ShowGameView() {
  if (sBoard) sBoard->GetGameObject().SetActive(true);
  GetGameObject().SetActive(true);
  if (_bottomUICall) GetEngine().Routines().CancelInvoke(_bottomUICall);
  _bottomUICall = Invoke(
      [this] {
        _bottomUICall = 0;
        ShowBottomUI();
      },
      kBottomUIDelay);
}

void GameView::UnShowGameView() {
  // A board left for another screen is not offered again at the next start.
  StageInProgress::Forget();
  if (sBoard) {
    sBoard->GetGameObject().SetActive(false);
    // The reference picture stands apart from the board in the scene; the next board shows it again.
    if (sBoard->sMiniBoard) sBoard->sMiniBoard->UnShowPictureBoard();
  }
  GetGameObject().SetActive(false);
}

void GameView::SetBottomUI(bool onoff) {
  if (sBottonUI) sBottonUI->SetActive(onoff);
  if (sColorButton) sColorButton->GetGameObject().SetActive(onoff);
  // Skip passes a stage in play; from the clear on it would clear the
  // finished stage by video a second time.
  if (sSkipButton) sSkipButton->GetGameObject().SetActive(onoff);
}

void GameView::SetClearUI(bool onoff) {
  if (onoff && sPhotoCredit && sBoard) {
    const PhotoCredits credits = PhotoCredits::Load(GetEngine().GetResources());
    const PhotoCredit* credit =
        credits.Find(StageData::PictureName(sBoard->CurrentCategoryName(), sBoard->CurrentStageNum() + 1));
    const bool korean = LangManager::GetGameNationCode() == eNATIONCODE::KO;
    sPhotoCredit->Content(
        credit ? LangManager::FillIn(LangManager::GetString(LangText::PhotoCredit), PhotoCredits::Line(*credit, korean))
               : "");
  }
  if (onoff) {
    const bool toMap = NextGoesToMap();
    if (sNextIcon) sNextIcon->Sprite(toMap ? sToMapPicture : sToStageListPicture);
    if (auto* caption = sNextCaption ? sNextCaption->GetComponent<GlobalTextScriptUI>() : nullptr) {
      caption->TextID = toMap ? LangText::WorldMap : LangText::StageListCaption;
      caption->OnSetText();
    }
  }
  // The panel takes the reference picture's place (in a wide window it
  // would cover only its top): the finished board shows the photograph.
  if (onoff && sBoard && sBoard->sMiniBoard) sBoard->sMiniBoard->UnShowPictureBoard();
  if (sClearUI) sClearUI->SetActive(onoff);
  if (sPauseButton) sPauseButton->GetGameObject().SetActive(!onoff);
}

bool GameView::ClearUIShown() const { return sClearUI && sClearUI->ActiveSelf(); }

void GameView::SetScore(int score) {
  if (sScoreText) sScoreText->Content(std::to_string(score));
}

void GameView::SetSwapCount(int count) {
  // The label's own text script holds the words, so a language switch keeps the count.
  if (auto* label = sSwapCountText ? sSwapCountText->GetComponent<CustomGlobalTextScriptUI>() : nullptr)
    label->SetData(count);
}

void GameView::SetHintButtonItemCount(int count) { AddItems<HintUseCount>(sHintButton, count); }
void GameView::SetGridButtonItemCount(int count) { AddItems<GridUseCount>(sGridButton, count); }
void GameView::SetUndoButtonItemCount(int count) { AddItems<UndoUseCount>(sUndoButton, count); }
void GameView::SetColorButtonItemCount(int count) { AddItems<ColorUseCount>(sColorButton, count); }

void GameView::OnCallbackHintReward(bool isOK) {
  if (isOK) SetHintButtonItemCount(kRewardItems);
}
void GameView::OnCallbackGridReward(bool isOK) {
  if (isOK) SetGridButtonItemCount(kRewardItems);
}
void GameView::OnCallbackUndoReward(bool isOK) {
  if (isOK) SetUndoButtonItemCount(kRewardItems);
}
void GameView::OnCallbackColorReward(bool isOK) {
  if (isOK) SetColorButtonItemCount(kRewardItems);
}

void GameView::OnClickHintButton() {
  HintUseCount* counter = HintCounter();
  if (!counter || !sBoard) return;
  int count = counter->ItemCount();
  // While blocks slide (an exchange, a hint or an undo) a hint is refused
  // and costs nothing: it would start from where they are caught.
  const bool sliding = sBoard->IsExchangeRunning();
  if (count > 0 && !sliding) {
    // A second hint waits until this one has been judged.
    sBoard->IsSwapBlock(true);
    sBoard->AutoMatchBlock();
    counter->ItemCount(count - 1);
    sBoard->SpendItem(StageInProgress::Hint);
    sBoard->InitSelectBlock();
  } else if (count <= 0 && !sliding) {
    ShowRewardedVideo(&GameView::OnCallbackHintReward);
  }
}

void GameView::OnClickGridButton() {
  GridUseCount* counter = GridCounter();
  if (!counter || !sBoard) return;
  int count = counter->ItemCount();
  if (count <= 0) {
    ShowRewardedVideo(&GameView::OnCallbackGridReward);
  } else if (!sBoard->IsGridOk()) {
    if (sBoard->sMiniBoard) sBoard->sMiniBoard->MakeGrid();
    counter->ItemCount(count - 1);
    sBoard->IsGridOk(true);
    sBoard->SpendItem(StageInProgress::Grid);
    ShowItemsInUse();
  } else {
    SayInUse();
  }
}

void GameView::OnClickUndoButton() {
  UndoUseCount* counter = UndoCounter();
  if (!counter || !sBoard) return;
  int count = counter->ItemCount();
  if (count > 0) {
    if (sBoard->GetSavePlayDataCount() == 0) return;
    sBoard->InitSelectBlock();
    // Pressed while blocks slide, the undo takes back that very exchange
    // once it has been judged (its miss counted, so that the undo removes
    // it); the item is spent then.
    if (sBoard->IsExchangeRunning()) {
      ++_undosWaiting;
      return;
    }
    UndoLastExchange();
  } else {
    ShowRewardedVideo(&GameView::OnCallbackUndoReward);
  }
}

void GameView::OnClickColorButton() {
  ColorUseCount* counter = ColorCounter();
  if (!counter || !sBoard) return;
  int count = counter->ItemCount();
  if (count > 0 && !_miniboardColor) {
    counter->ItemCount(count - 1);
    sBoard->SetMiniBoardAllBlockDefault();
    _miniboardColor = true;
    sBoard->SpendItem(StageInProgress::Colour);
    ShowItemsInUse();
  } else if (count <= 0) {
    ShowRewardedVideo(&GameView::OnCallbackColorReward);
  } else {
    SayInUse();
  }
}

void GameView::ShowRewardedVideo(void (GameView::*callback)(bool)) {
  GlobalAdManager* ads = GlobalAdManager::Manager.Get();
  if (!ads) return;
  ads->ShowRewardedVideo(true, [view = engine::ObjectRef<GameView>(this), callback](bool isOK) {
    if (GameView* live = view.Get()) (live->*callback)(isOK);
  });
}

void GameView::NextStageInterstitial(std::function<void()> then) const {
  if (GameDefine::TOTALPLAYSTAGECOUNT() > 3 && GameDefine::IsAdsInterstitialShow())
    GlobalAdManager::Manager->ShowInterstitial(false, std::move(then));
  else if (then)
    then();
}

void GameView::LeaveBoard() {
  if (sBoard) {
    sBoard->SetBoardEnable(false);
    if (sBoard->sAnimator) sBoard->sAnimator->SetTrigger("StageIdle");
  }
  SetBottomUI(false);
  if (sViewController) sViewController->ShowGameView(false);
}

bool GameView::NextGoesToMap() const {
  if (!sBoard) return false;
  const std::string& region = sBoard->CurrentCategoryName();
  int total = RegionClearStageData::GetCategoryStageTotalCount(region);
  switch (RegionClearStageData::GetRegionState(region)) {
    case TravelState::TRAVELCOMPLETE: return sBoard->CurrentStageNum() + 1 >= total;
    case TravelState::TRAVELING: return RegionClearStageData::GetRegionClearStageCount(region) >= total;
    default: return false;
  }
}

void GameView::PlayNextStage() {
  ButtonClickSound();
  if (!sBoard || !sViewController) return;
  const std::string& region = sBoard->CurrentCategoryName();
  const auto state = static_cast<TravelState>(RegionClearStageData::GetRegionState(region));
  if (state != TravelState::TRAVELCOMPLETE && state != TravelState::TRAVELING) return;
  if (!NextGoesToMap()) {
    NextStageInterstitial();
    LeaveBoard();
    sViewController->ShowStageView(true);
    sViewController->ShowCategoryView(false);
    return;
  }
  if (state == TravelState::TRAVELCOMPLETE) {
    NextStageInterstitial();
    LeaveBoard();
    sViewController->ShowStageView(false);
    sViewController->ShowCategoryView(true);
    return;
  }
  LeaveBoard();
  sViewController->ShowStageView(false);
  // The journey is complete; every closed region opens for the next one.
  RegionClearStageData::SetRegionStateAfterSave(region, TravelState::TRAVELCOMPLETE);
  sViewController->ShowCategoryView(true);
  // The passport waits for the interstitial: beneath it, the stamp
  // would drop and be gone before the ad could be closed.
  NextStageInterstitial([self = engine::ObjectRef<GameView>(this)] {
    if (self && self->sViewController) self->sViewController->ShowAllClear();
  });
}

void GameView::StartTransition(const char* trigger) {
  if (_transitionBackground) _transitionBackground->SetActive(true);
  if (_transitionAnimator) _transitionAnimator->SetTrigger(trigger);
}

void GameView::ReplayStage() {
  ButtonClickSound();
  if (!sBoard || !sViewController) return;
  if (sViewController->GetCurrentCategoryStageState(sBoard->CurrentStageNum()) ==
      static_cast<int>(StageCellState::LOCK))
    return;
  StartTransition("ReplayTransition");
  if (GameDefine::IsAdsInterstitialShow()) GlobalAdManager::Manager->ShowInterstitial(false, nullptr);
}

void GameView::OnClickShareButton() {
  // On the desktop the address goes to the clipboard, where nothing shows it.
  const bool shared = GetEngine().GetDevice().Share("Globelle", "Globelle", BuildSettings::StorePage);
  Toast::Show(shared ? LangText::ShareCopied : LangText::ShareFailed);
}

void GameView::OnClickAdSkipPlayButton() { ShowRewardedVideo(&GameView::OnCallbackSkipReward); }

void GameView::OnCallbackSkipReward(bool isOK) {
  if (isOK) AdSkipPlayNextStage();
}

void GameView::AdSkipPlayNextStage() {
  if (!sBoard || !sViewController) return;
  int stage = sBoard->CurrentStageNum();
  if (stage >= sViewController->GetCurrentCategoryTotalStageCount() - 1) {
    UnShowGameView();
    sViewController->ShowCategoryView(true);
    return;
  }
  sBoard->ClearCurrentStage();
  // The next board comes without a clear panel: say why the stage is gone.
  Toast::Show(LangText::StageSkipped);
  if (sViewController->GetCurrentCategoryStageState(stage + 1) != static_cast<int>(StageCellState::LOCK))
    StartTransition("PlayNextTransition");
}

void GameView::OnClickPrevButton() {
  ButtonClickSound();
  LeaveBoard();
  if (!sViewController) return;
  sViewController->ShowStageView(true);
  sViewController->ShowCategoryView(false);
}

void GameView::OnClickHomeButton() {
  if (!sViewController) return;
  sViewController->ShowGameView(false);
  sViewController->ShowStageView(false);
  sViewController->ShowCategoryView(true);
}

void GameView::LeaveForMissingPicture() {
  LeaveBoard();
  SetClearUI(false);
  if (!sViewController) return;
  sViewController->ShowStageView(true);
  sViewController->ShowCategoryView(false);
  sViewController->ShowPictureMissing();
}
