#include "puzzle/GameView.h"

#include <string>

#include "engine/ui/Text.h"

void GameView::SetSwapCount(int count) {
  if (sSwapCountText) sSwapCountText->Content("Swap: " + std::to_string(count));
}

void GameView::SetScore(int score) {
  if (sScoreText) sScoreText->Content(std::to_string(score));
}
