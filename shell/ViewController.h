// The switchboard between the screens: shows and hides them, opens the
// option and pause pop-ups, fans a score change out to the screens that
// show it, and turns the back key into the right step back. The view
// stack and the start-up sequence come with the screens.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class Board;
class DifficultyChoicePopUp;
class DifficultyModeSelectPopUp;
class ExitPopUp;
class GameView;
class OptionPopUp;
class PausePopUp;
class ReviewPopUp;
class TutorialPopUp;

class ViewController : public engine::Component {
 public:
  // The map screen's and the stage list's objects; none until they are built.
  engine::GameObject* sCategoryView = nullptr;
  engine::GameObject* sStageView = nullptr;
  GameView* sGameView = nullptr;
  OptionPopUp* sOptionPopUp = nullptr;
  PausePopUp* sPausePopUp = nullptr;
  ExitPopUp* sExitPopUp = nullptr;
  TutorialPopUp* sTutorialPopUp = nullptr;
  // The pop-ups the back key closes beyond those four, so that every
  // pop-up closes with Escape on the desktop.
  ReviewPopUp* sReviewPopUp = nullptr;
  DifficultyChoicePopUp* sDifficultyChoicePopUp = nullptr;
  DifficultyModeSelectPopUp* sDifficultyModeSelectPopUp = nullptr;
  Board* sBoard = nullptr;

  void ShowCategoryView(bool onoff);
  void ShowGameView(bool onoff);
  void ShowOptionPopUp();
  // The board takes no input while the pause pop-up is open.
  void ShowPausePopUp();
  // True while the option pop-up is open (the map ignores drags then).
  bool isShowOptionPopUp() const;
  // Every screen that shows the score shows this one.
  void SetScoreText(int score);

 protected:
  // The back key, read every frame.
  void Update() override;

 private:
  void BackKey();
};
