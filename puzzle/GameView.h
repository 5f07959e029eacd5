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
  // A line over the board for what the player should know at once (a stage
  // that cannot be shown); hidden until there is something to say.
  engine::Text* sNoticeText = nullptr;

  // The swap count in its label's text ("Swaps: {0}").
  void SetSwapCount(int count);
  // The score in plain decimal digits.
  void SetScore(int score);
  // The game screen's back action: the screen closes. (The stage list it
  // returns to comes with that screen.)
  void OnClickPrevButton();
  // Shows the text table's line textId for a few seconds.
  void ShowNotice(int textId);

  bool MiniboardColor() const { return _miniboardColor; }
  void MiniboardColor(bool value) { _miniboardColor = value; }

 private:
  bool _miniboardColor = false;
};
