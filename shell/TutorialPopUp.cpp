/*
 * Steps through the tutorial pages while holding the board, starting again from the first page
 * each time it is enabled.
 */
#include "shell/TutorialPopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "puzzle/Board.h"

void TutorialPopUp::OnEnable() {
  if (sTutorials.size() != kPageCount)
    engine::Log::Error("TutorialPopUp: needs exactly three pages, the scene gives " +
                       std::to_string(sTutorials.size()));
  if (sBoard) sBoard->SetBoardEnable(false);
  tutorialCount = 0;
  ShowPage(0);
}

void TutorialPopUp::OnPointerDownTutorial() {
  // The count is the page on show, from 0. Two touches take it to 1 and 2; at the third, 2 + 1 < 3
  // fails and the tutorial closes.
  if (tutorialCount + 1 < kPageCount) {
    ++tutorialCount;
    ShowPage(tutorialCount);
  } else {
    TutorialOff();
  }
}

void TutorialPopUp::TutorialOff() {
  if (sBoard) sBoard->SetBoardEnable(true);
  GetGameObject().SetActive(false);
}

void TutorialPopUp::ShowPage(int32_t page) {
  for (size_t i = 0; i < sTutorials.size(); ++i)
    if (sTutorials[i]) sTutorials[i]->SetActive(static_cast<int32_t>(i) == page);
}
