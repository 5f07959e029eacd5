// The question at start-up when a board was left unfinished by a close, a
// kill or a power cut: Yes takes the player straight back to that board as it
// was, No forgets it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "records/StageInProgress.h"

namespace engine {
class Text;
}

class Board;
class GameView;
class ViewController;

class ContinuePopUp : public engine::Component {
 public:
  // Wired by the scene.
  Board* sBoard = nullptr;
  GameView* sGameView = nullptr;
  ViewController* sViewController = nullptr;
  // The question's second line names the region and the stage
  // ("Europe · Stage 4"), in the language of the texts.
  engine::Text* sStageLabel = nullptr;

  // Opens the question when a playable board is stored; a record of a stage
  // the player cannot open (a closed region, a locked stage) is dropped.
  void OfferStoredBoard();
  void OnClickYesButton();
  // The second line for a region's stage (1-based): "Europe · Stage 4".
  static std::string StageLine(const std::string& region, int32_t stage);
  void OnClickNoButton();

 protected:
  void Start() override;

 private:
  void ShowStage();

  std::optional<StageInProgress> _record;
};
