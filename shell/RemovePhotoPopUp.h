// Asks before one of the player's own photos leaves its region: Yes removes
// the photo, its copies and its record, and the stage list shows the rest.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "shell/BackKeyPopUp.h"

namespace engine {
class Text;
}

class StageView;

class RemovePhotoPopUp : public engine::Component, public BackKeyPopUp {
 public:
  // Wired by the scene.
  StageView* sStageView = nullptr;
  engine::Text* sQuestion = nullptr;

  // Opens the question about a 1-based stage of the album.
  void Ask(int32_t stageNum);
  void OnClickYesButton();
  void OnClickNoButton();
  void OnBackKey() override { OnClickNoButton(); }

  int32_t StageNum() const { return _stageNum; }

 private:
  int32_t _stageNum = 0;
};
