#include "shell/ViewController.h"

#include "puzzle/GameView.h"

void ViewController::SetScoreText(int score) {
  if (sGameView) sGameView->SetScore(score);
}
