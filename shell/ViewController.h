// The switchboard between the three screens (the map, the stage list, the
// game screen) and the pop-ups over them. Its creation runs the start-up
// sequence; then it shows and hides screens, fans a score change out to
// every screen, turns the back key into the right step back, and writes the
// stored settings when the application is paused or quits.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Tracked.h"
#include "engine/device/DumpSection.h"
#include "navigation/ScreenNavigation.h"

class Board;
class CategoryView;
class DifficultyChoicePopUp;
class RemovePhotoPopUp;
class ExitPopUp;
class GameView;
class OptionPopUp;
class PausePopUp;
class ReviewPopUp;
class StageView;
class TutorialPopUp;

class ViewController : public engine::Component, public engine::DumpSection, public ScreenNavigation {
 public:
  // Wired by the scene; the controller creates none of them.
  CategoryView* sCategoryView = nullptr;
  StageView* sStageView = nullptr;
  GameView* sGameView = nullptr;
  OptionPopUp* sOptionPopUp = nullptr;
  PausePopUp* sPausePopUp = nullptr;
  ExitPopUp* sExitPopUp = nullptr;
  TutorialPopUp* sTutorialPopUp = nullptr;
  ReviewPopUp* sReviewPopUp = nullptr;
  DifficultyChoicePopUp* sDifficultyChoicePopUp = nullptr;
  RemovePhotoPopUp* sRemovePhotoPopUp = nullptr;
  // The canvas every pop-up lies on: beyond those four, the back key closes
  // whichever of its pop-ups is on top, so that every pop-up closes with
  // Escape on the desktop, the ones added later too.
  engine::GameObject* sPopUpCanvas = nullptr;
  Board* sBoard = nullptr;

  // The map screen: hides its all-clear overlay, then shows or hides it.
  void ShowCategoryView(bool onoff) override;
  void ShowStageView(bool onoff) override;
  void ShowGameView(bool onoff) override;
  // The passport display of a region whose stages are all cleared.
  void ShowAllClear() override;
  void ShowOptionPopUp();
  // Also stops the board taking taps while the pop-up is open.
  void ShowPausePopUp();
  bool isShowOptionPopUp() const override;
  void SetZoomInOutOff() override;
  // Builds the stage list of a region and reports the choice.
  void MakeStageCellList(const std::string& categoryname, int totalstagecount) override;
  // The map, the stage list and the game screen, in that order.
  void SetScoreText(int score) override;
  // The cell state of a 0-based stage of the list on show.
  int GetCurrentCategoryStageState(int stageNum) const override;
  int GetCurrentCategoryTotalStageCount() const override;
  // The stage list's notice that a photograph cannot be shown.
  void ShowPictureMissing() override;
  void OpenReviewPopUp() override;
  void AskDifficulty(int32_t column, int32_t row, const std::string& categoryname, int32_t stageNum) override;
  void AskRemovePhoto(int32_t stageNum) override;
  // The stage list of the player's own photos, from the map or over the
  // stage list of another region.
  void ShowAlbum();

  // The view stack, shared by every controller for the life of the process.
  void PushView(engine::GameObject* view);
  // The initial view stays: popping it would leave nothing to go back to.
  void PopView();
  static size_t ViewCount();
  static engine::GameObject* TopView();

  std::string DumpName() const override { return "views"; }
  void Dump(nlohmann::ordered_json& out) const override;

  // Empties the view stack; only tests call it, through engine::Statics.
  static void ResetForTests() { _uictrl.clear(); }

 protected:
  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  // The first rule of the back key that matches this frame's state.
  void BackKey();
  // Closes the open pop-up drawn last on the pop-up canvas; false when none is open.
  bool CloseTopPopUp();

  static inline std::vector<engine::ObjectRef<engine::GameObject>> _uictrl;
};
