#include "shell/ViewController.h"

#include "puzzle/GameView.h"

void ViewController::SetScoreText(int score) {
  if (sGameView) sGameView->SetScore(score);
}

void ViewController::ShowCategoryView(bool onoff) {
  if (sCategoryViewObject) sCategoryViewObject->SetActive(onoff);
}

void ViewController::ShowStageView(bool onoff) {
  if (sStageViewObject) sStageViewObject->SetActive(onoff);
}

void ViewController::ShowOptionPopUp() {
  if (sOptionPopUp) sOptionPopUp->SetActive(true);
}

bool ViewController::isShowOptionPopUp() const { return sOptionPopUp && sOptionPopUp->ActiveSelf(); }

void ViewController::SetZoomInOutOff() {}

void ViewController::MakeStageCellList(const std::string&, int) {}
