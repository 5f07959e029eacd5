#include "shell/ViewController.h"

#include "puzzle/GameView.h"
#include "worldmap/CategoryView.h"

void ViewController::SetScoreText(int score) {
  if (sGameView) sGameView->SetScore(score);
}

void ViewController::ShowCategoryView(bool onoff) {
  if (sCategoryView) sCategoryView->SetShowOrHide(onoff);
}

void ViewController::ShowStageView(bool onoff) {
  if (sStageViewObject) sStageViewObject->SetActive(onoff);
}

void ViewController::ShowOptionPopUp() {
  if (sOptionPopUp) sOptionPopUp->SetActive(true);
}

bool ViewController::isShowOptionPopUp() const { return sOptionPopUp && sOptionPopUp->ActiveSelf(); }

void ViewController::SetZoomInOutOff() {
  if (sCategoryView) sCategoryView->SetZoomInOutOff();
}

void ViewController::MakeStageCellList(const std::string&, int) {}
