// The screen around the board. For now it carries what the board reports
// while it is played (the swap count, the score, the colour item's flag);
// the item bar, the clear panel and the way back come with the game screen.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Text;
}

class GameView : public engine::Component {
 public:
  engine::Text* sSwapCountText = nullptr;
  engine::Text* sScoreText = nullptr;

  // The swap count in its label's text ("Swaps: {0}").
  void SetSwapCount(int count);
  // The score in plain decimal digits.
  void SetScore(int score);
  // The game screen's back action: the screen closes. (The stage list it
  // returns to comes with that screen.)
  void OnClickPrevButton();

  bool MiniboardColor() const { return _miniboardColor; }
  void MiniboardColor(bool value) { _miniboardColor = value; }

 private:
  bool _miniboardColor = false;
};
