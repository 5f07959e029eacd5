// The game screen as a stage cell shows it; the game screen answers.
#pragma once

class StageScreen {
 public:
  virtual ~StageScreen() = default;

  virtual void ShowGameView() = 0;
};
