// The switchboard between the screens. For now it fans a score change out
// to the screens that show it; the view stack, the back key and the
// start-up sequence come with the screens.
#pragma once

#include "engine/core/Component.h"

class GameView;

class ViewController : public engine::Component {
 public:
  GameView* sGameView = nullptr;

  // Every screen that shows the score shows this one.
  void SetScoreText(int score);
};
