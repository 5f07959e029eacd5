// The switchboard between the screens. For now it fans a score change out
// to the screens that show it and shows or hides the game screen and the
// map screen; the view stack, the back key and the start-up sequence come
// with the screens.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class GameView;

class ViewController : public engine::Component {
 public:
  // The map screen's object; none until the map screen is built.
  engine::GameObject* sCategoryView = nullptr;
  GameView* sGameView = nullptr;

  void ShowCategoryView(bool onoff);
  void ShowGameView(bool onoff);
  // Every screen that shows the score shows this one.
  void SetScoreText(int score);
};
