// The switchboard between the screens. For now it fans a score change out
// to the screens that show it and shows and hides the screens the map
// leads to; the view stack, the back key and the start-up sequence come
// with the screens.
#pragma once

#include <string>

#include "engine/core/Component.h"

class CategoryView;
class GameView;

class ViewController : public engine::Component {
 public:
  GameView* sGameView = nullptr;
  CategoryView* sCategoryView = nullptr;
  engine::GameObject* sStageViewObject = nullptr;
  engine::GameObject* sOptionPopUp = nullptr;

  // Every screen that shows the score shows this one.
  void SetScoreText(int score);
  void ShowCategoryView(bool onoff);
  void ShowStageView(bool onoff);
  void ShowOptionPopUp();
  bool isShowOptionPopUp() const;
  void SetZoomInOutOff();
  void MakeStageCellList(const std::string& categoryname, int totalstagecount);
};
