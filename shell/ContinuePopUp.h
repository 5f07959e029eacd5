// The question at start-up when a board was left unfinished by a close, a
// kill or a power cut: Yes takes the player straight back to that board as it
// was, No forgets it.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "records/StageInProgress.h"

class Board;
class GameView;
class ViewController;

class ContinuePopUp : public engine::Component {
 public:
  // Wired by the scene.
  Board* sBoard = nullptr;
  GameView* sGameView = nullptr;
  ViewController* sViewController = nullptr;
  // The question's second line names the stage.
  engine::GameObject* sStageLabel = nullptr;

  // Opens the question when a playable board is stored; a record of a stage
  // the player cannot open (a closed region, a locked stage) is dropped.
  void OfferStoredBoard();
  void OnClickYesButton();
  void OnClickNoButton();

 private:
  std::optional<StageInProgress> _record;
};
