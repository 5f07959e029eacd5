// The full-screen transition overlay. Its own animation covers the screen,
// calls these operations at the moment nothing shows through, and uncovers
// it again: opening a stage (the stage list gives way to the game screen),
// "ReplayTransition" (the stage is built again) and "PlayNextTransition"
// (the region's next stage is built).
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class Board;
class GameView;

class BackgroundTransition : public engine::Component {
 public:
  // The stage list screen's object; none until that screen is built.
  engine::GameObject* sStageView = nullptr;
  GameView* sGameView = nullptr;
  Board* sBoard = nullptr;

  void UnShowStageView();
  void ShowGameView();
  // The overlay closes itself.
  void UnShow();
  void PlayNextStage();
  void ReplayStage();
};
