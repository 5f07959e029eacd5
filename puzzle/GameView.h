// The screen around the board: the score and swap counters, the item bar
// (hint, grid, undo) and the colour button, the clear panel (next, replay,
// share), skip, back and home. It decides where the player goes after a
// stage: back to the stage list, or to the map once the region is done.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/device/DumpSection.h"
#include "navigation/ScreenNavigation.h"
#include "navigation/StageScreen.h"

namespace engine {
class Animator;
class Button;
class Image;
struct Sprite;
class Text;
}  // namespace engine

class Board;
class ColorUseCount;
class GridUseCount;
class HintUseCount;
class UndoUseCount;

class GameView : public engine::Component, public engine::DumpSection, public StageScreen {
 public:
  // How long after the screen shows the item bar comes up.
  static constexpr float kBottomUIDelay = 0.5f;

  // Wired by the scene.
  engine::GameObject* objHand = nullptr;
  ScreenNavigation* sViewController = nullptr;
  Board* sBoard = nullptr;
  engine::Text* sSwapCountText = nullptr;
  engine::Text* sScoreText = nullptr;
  engine::GameObject* sClearUI = nullptr;
  // On the clear panel: what the photograph shows and who made it.
  engine::Text* sPhotoCredit = nullptr;
  // The next button's icon and caption, which say where it leads: back to
  // the stage list, or to the map once the region is done.
  engine::Image* sNextIcon = nullptr;
  engine::Text* sNextCaption = nullptr;
  std::shared_ptr<engine::Sprite> sToStageListPicture, sToMapPicture;
  // The screen-transition overlay and its animation.
  engine::GameObject* _transitionBackground = nullptr;
  engine::Animator* _transitionAnimator = nullptr;
  engine::GameObject* sBottonUI = nullptr;
  engine::Button* sHintButton = nullptr;
  engine::Button* sGridButton = nullptr;
  engine::Button* sUndoButton = nullptr;
  engine::Button* sColorButton = nullptr;
  // In the top row: skip the stage by watching a video.
  engine::Button* sSkipButton = nullptr;
  // In the top row too; a finished stage has nothing to pause.
  engine::Button* sPauseButton = nullptr;
  engine::GameObject* sTutorialPopUp = nullptr;

  // Shows the board and the screen; the item bar follows a moment later.
  void ShowGameView() override;
  void UnShowGameView();
  // The controls of a stage in play: the item bar, the colour button apart
  // from it, and the skip button in the top row.
  void SetBottomUI(bool onoff);
  void ShowBottomUI() { SetBottomUI(true); }
  void SetClearUI(bool onoff);
  bool ClearUIShown() const;
  void SetScore(int score);
  // The swap count in its label's text ("Swap: {0}").
  void SetSwapCount(int count);

  // Items: each adds count to its counter (rewards add 3).
  void SetHintButtonItemCount(int count);
  void SetGridButtonItemCount(int count);
  void SetUndoButtonItemCount(int count);
  void SetColorButtonItemCount(int count);
  void OnClickHintButton();
  void OnClickGridButton();
  void OnClickUndoButton();
  void OnClickColorButton();
  void OnCallbackHintReward(bool isOK);
  void OnCallbackGridReward(bool isOK);
  void OnCallbackUndoReward(bool isOK);
  void OnCallbackColorReward(bool isOK);

  // The clear panel.
  void PlayNextStage();
  void ReplayStage();
  void OnClickShareButton();
  // Skips the stage once a rewarded video has been watched to the end.
  void OnClickAdSkipPlayButton();
  void OnCallbackSkipReward(bool isOK);
  void AdSkipPlayNextStage();
  void OnClickPrevButton();
  void OnClickHomeButton();

  // The board could not be built (its photograph is missing): back to the
  // stage list, which says so.
  void LeaveForMissingPicture();

  bool MiniboardColor() const { return _miniboardColor; }
  void MiniboardColor(bool value) { _miniboardColor = value; }

  HintUseCount* HintCounter() const;
  GridUseCount* GridCounter() const;
  UndoUseCount* UndoCounter() const;
  ColorUseCount* ColorCounter() const;

  // Each item's count, whether its video badge shows, and (grid, colour)
  // whether it is in use on this board.
  std::string DumpName() const override { return "gameScreen"; }
  void Dump(nlohmann::ordered_json& out) const override;

 protected:
  void Start() override;
  // Runs the undos pressed while blocks slid, once they are at rest.
  void Update() override;
  void OnDisable() override;

 private:
  // Stops the board and hides the screen (next and back).
  void LeaveBoard();
  void ButtonClickSound() const;
  // The grid and colour buttons show whether their item serves this board.
  void ShowItemsInUse() const;
  // A second press of grid or colour where it is in use says so.
  static void SayInUse();
  // Takes back the newest exchange and spends an undo, when there is one of each.
  void UndoLastExchange();
  // Whether next leaves for the map (the region is done) rather than the stage list.
  bool NextGoesToMap() const;
  void StartTransition(const char* trigger);
  // A rewarded video whose result goes to callback; without an ad manager
  // the reward is not earned.
  void ShowRewardedVideo(void (GameView::*callback)(bool));
  // Next shows an interstitial only to a player past the first few stages;
  // then runs once it is closed, or at once when none shows.
  void NextStageInterstitial(std::function<void()> then = {}) const;

  bool _miniboardColor = false;
  int _undosWaiting = 0;
  uint64_t _bottomUICall = 0;
};
