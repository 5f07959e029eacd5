#include "shell/ViewController.h"

#include <cctype>

#include "ads/GlobalAdManager.h"
#include "analytics/GlobalAnalyticManager.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "puzzle/Board.h"
#include "puzzle/GameView.h"
#include "records/PhotoAlbum.h"
#include "records/SaveFile.h"
#include "shell/BackKeyPopUp.h"
#include "shell/ContinuePopUp.h"
#include "shell/DifficultyChoicePopUp.h"
#include "shell/ExitPopUp.h"
#include "shell/OptionPopUp.h"
#include "shell/PausePopUp.h"
#include "shell/RemovePhotoPopUp.h"
#include "shell/ReviewPopUp.h"
#include "shell/TutorialPopUp.h"
#include "shell/VeltoDefine.h"
#include "stagelist/StageView.h"
#include "worldmap/CategoryView.h"

[[maybe_unused]] static const bool kJoinedStatics = (engine::Statics::Join(&ViewController::ResetForTests), true);

namespace {

// Whether a pop-up or screen is up, by its own active flag.
bool IsOpen(const engine::Component* component) { return component && component->GetGameObject().ActiveSelf(); }

void Close(engine::Component* component) { component->GetGameObject().SetActive(false); }

}  // namespace

void ViewController::Awake() {
  VeltoDefine::Init();
  PhotoAlbum::Load(GetEngine().DataDir());
  if (sCategoryView) _uictrl.emplace_back(&sCategoryView->GetGameObject());
}

void ViewController::Start() {
  if (sContinuePopUp) sContinuePopUp->OfferStoredBoard();
}

void ViewController::ShowCategoryView(bool onoff) {
  if (sCategoryView) sCategoryView->SetShowOrHide(onoff);
}

void ViewController::ShowStageView(bool onoff) {
  if (sStageView) sStageView->GetGameObject().SetActive(onoff);
}

void ViewController::ShowGameView(bool onoff) {
  if (!sGameView) return;
  // The board draws beneath every screen, so it leaves with the game screen:
  // left behind, its photograph shows through the stage list's gaps.
  if (onoff)
    sGameView->GetGameObject().SetActive(true);
  else
    sGameView->UnShowGameView();
}

void ViewController::ShowAllClear() {
  if (sCategoryView) sCategoryView->ShowAllClear();
}

void ViewController::ShowOptionPopUp() {
  OptionPopUp::ClickSound();
  if (sOptionPopUp) sOptionPopUp->GetGameObject().SetActive(true);
}

void ViewController::ShowPausePopUp() {
  OptionPopUp::ClickSound();
  // Without a pause pop-up nothing would give the board its taps back.
  if (!sPausePopUp) return;
  if (sBoard) sBoard->SetBoardEnable(false);
  sPausePopUp->GetGameObject().SetActive(true);
}

bool ViewController::isShowOptionPopUp() const { return sOptionPopUp && sOptionPopUp->IsActiveAndEnabled(); }

void ViewController::SetZoomInOutOff() {
  if (sCategoryView) sCategoryView->SetZoomInOutOff();
}

void ViewController::MakeStageCellList(const std::string& categoryname, int totalstagecount) {
  if (sStageView) sStageView->MakeStageCellList(categoryname, totalstagecount);
  GlobalAnalyticManager::SelectRegion(categoryname);
}

void ViewController::SetScoreText(int score) {
  if (sCategoryView) sCategoryView->SetScore(score);
  if (sStageView) sStageView->SetScore(score);
  if (sGameView) sGameView->SetScore(score);
}

int ViewController::GetCurrentCategoryStageState(int stageNum) const {
  return sStageView ? sStageView->GetStageCellStage(stageNum) : 0;
}

int ViewController::GetCurrentCategoryTotalStageCount() const {
  return sStageView ? sStageView->CurrentCategoryTotalStageCount() : 0;
}

void ViewController::ShowPictureMissing() {
  if (sStageView) sStageView->ShowPictureMissing();
}

void ViewController::OpenReviewPopUp() {
  if (sReviewPopUp) sReviewPopUp->OpenReviewPopUp();
}

void ViewController::AskDifficulty(int32_t column, int32_t row, const std::string& categoryname, int32_t stageNum) {
  if (!sDifficultyChoicePopUp) return;
  sDifficultyChoicePopUp->SetInitValue(column, row, categoryname, stageNum);
  sDifficultyChoicePopUp->GetGameObject().SetActive(true);
}

void ViewController::AskRemovePhoto(int32_t stageNum) {
  if (sRemovePhotoPopUp) sRemovePhotoPopUp->Ask(stageNum);
}

void ViewController::ShowAlbum() {
  PhotoAlbum::EnsureRecord();
  ShowCategoryView(false);
  ShowStageView(true);
  MakeStageCellList(PhotoAlbum::RegionName, static_cast<int>(PhotoAlbum::Photos().size()));
}

void ViewController::PushView(engine::GameObject* view) {
  if (!view) return;
  if (engine::GameObject* top = TopView()) top->SetActive(false);
  view->SetActive(true);
  _uictrl.emplace_back(view);
}

void ViewController::PopView() {
  if (_uictrl.size() <= 1) return;
  if (engine::GameObject* top = TopView()) top->SetActive(false);
  _uictrl.pop_back();
  if (engine::GameObject* top = TopView()) top->SetActive(true);
}

size_t ViewController::ViewCount() { return _uictrl.size(); }

engine::GameObject* ViewController::TopView() { return _uictrl.empty() ? nullptr : _uictrl.back().Get(); }

void ViewController::Update() {
  if (GetEngine().GetInput().BackKeyUp()) BackKey();
  for (const std::string& file : GetEngine().GetInput().DroppedFiles()) TakeDroppedFile(file);
}

void ViewController::TakeDroppedFile(const std::string& file) {
  // A progress file goes to the import; every other dropped file is a
  // photo for the album (PhotoDrop), which answers what it cannot take.
  if (SaveFile::LooksLikeProgress(file) && sOptionPopUp) sOptionPopUp->ImportFrom(file);
}

void ViewController::BackKey() {
  engine::Device& device = GetEngine().GetDevice();
  if (!device.FollowsPhoneRules()) {
    device.Quit();
    return;
  }
  // An ad on its way takes the key as its panel will: a step back now
  // would leave the screen that asked for it.
  if (GlobalAdManager::Manager && GlobalAdManager::Manager->IsBusy()) return;
  // The first rule that matches, and only that one: the top pop-up first.
  if (IsOpen(sTutorialPopUp)) {
    Close(sTutorialPopUp);
    // The tutorial held the board; it is given back unless the pause
    // pop-up under the tutorial still holds it.
    if (sBoard && !IsOpen(sPausePopUp)) sBoard->SetBoardEnable(true);
  } else if (IsOpen(sPausePopUp)) {
    Close(sPausePopUp);
    if (sBoard) sBoard->SetBoardEnable(true);
  } else if (IsOpen(sOptionPopUp)) {
    Close(sOptionPopUp);
  } else if (IsOpen(sExitPopUp)) {
    Close(sExitPopUp);
  } else if (CloseTopPopUp()) {
    // Any other open pop-up takes the key before the screen beneath it.
  } else if (IsOpen(sGameView) && sGameView->ClearUIShown()) {
    // A finished stage has nothing to pause: step back where the clear
    // panel's own button leads.
    sGameView->PlayNextStage();
  } else if (IsOpen(sGameView)) {
    // The pause pop-up holds the board itself as it opens.
    if (sPausePopUp) sPausePopUp->GetGameObject().SetActive(true);
  } else if (IsOpen(sStageView)) {
    sStageView->OnClickPrevButton();
  } else if (sCategoryView && sCategoryView->IsShow() && sCategoryView->PassportOpen()) {
    sCategoryView->ClosePassport();
  } else if (sCategoryView && sCategoryView->IsShow()) {
    if (sExitPopUp) sExitPopUp->GetGameObject().SetActive(true);
  }
}

bool ViewController::CloseTopPopUp() {
  if (!sPopUpCanvas) return false;
  // Later children draw over earlier ones.
  for (size_t i = sPopUpCanvas->ChildCount(); i-- > 0;) {
    engine::GameObject& popUp = *sPopUpCanvas->Child(i);
    if (!popUp.ActiveSelf()) continue;
    if (auto* own = popUp.GetComponent<BackKeyPopUp>()) {
      own->OnBackKey();
    } else {
      popUp.SetActive(false);
    }
    return true;
  }
  return false;
}

void ViewController::OnApplicationPause(bool paused) {
  if (paused) GetEngine().Prefs().Save();
}

void ViewController::OnApplicationQuit() { GetEngine().Prefs().Save(); }

void ViewController::Dump(nlohmann::ordered_json& out) const {
  auto active = [](const engine::GameObject* object) { return object && object->ActiveInHierarchy(); };
  out["map"] = sCategoryView && sCategoryView->IsShow();
  out["stageList"] = sStageView && active(&sStageView->GetGameObject());
  out["game"] = sGameView && active(&sGameView->GetGameObject());
  // Every pop-up by its name, first letter small: "exitPopUp", "rankingPanel".
  for (size_t i = 0; sPopUpCanvas && i < sPopUpCanvas->ChildCount(); ++i) {
    const engine::GameObject& popUp = *sPopUpCanvas->Child(i);
    std::string key = popUp.Name();
    if (!key.empty()) key[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
    out[key] = active(&popUp);
  }
  auto& stack = out["viewStack"];
  stack = nlohmann::ordered_json::array();
  for (const auto& view : _uictrl) stack.push_back(view ? view->Name() : "(destroyed)");
}
