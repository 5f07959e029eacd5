/*
 * Passes the steps of a transition on to the stage list, the game screen or the board, skipping a
 * step whose pointer is null; UnShow switches off its own object.
 */
#include "shell/BackgroundTransition.h"

#include "engine/core/GameObject.h"
#include "puzzle/Board.h"
#include "puzzle/GameView.h"

void BackgroundTransition::UnShowStageView() {
  if (sStageView) sStageView->SetActive(false);
}

void BackgroundTransition::ShowGameView() {
  if (sGameView) sGameView->GetGameObject().SetActive(true);
}

void BackgroundTransition::UnShow() { GetGameObject().SetActive(false); }

void BackgroundTransition::PlayNextStage() {
  if (sBoard) sBoard->PlayNext();
}

void BackgroundTransition::ReplayStage() {
  if (sBoard) sBoard->RePlay();
}
