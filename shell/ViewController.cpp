#include "shell/ViewController.h"

#include "engine/core/GameObject.h"
#include "puzzle/GameView.h"

void ViewController::ShowCategoryView(bool onoff) {
  if (sCategoryView) sCategoryView->SetActive(onoff);
}

void ViewController::ShowGameView(bool onoff) {
  if (sGameView) sGameView->GetGameObject().SetActive(onoff);
}

void ViewController::SetScoreText(int score) {
  if (sGameView) sGameView->SetScore(score);
}
