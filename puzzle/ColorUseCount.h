// The colour item's counter, on the setting GameDefine::COLORITEM. Its
// button sits beside the reference picture rather than in the item bar, so
// it places itself there each time it shows.
#pragma once

#include "puzzle/UseCountControl.h"

namespace engine {
class Canvas;
}

class ColorUseCount : public UseCountControl {
 public:
  static constexpr int BASESCREENHEIGHT = 1280;

  // Wired by the scene: the UI canvas, the holder of the reference picture
  // and the picture that frames it.
  engine::Canvas* sCanvas = nullptr;
  engine::GameObject* sPictureBoard = nullptr;
  engine::GameObject* sMiniBoard = nullptr;

  // Half a world unit right of the frame, at the reference picture's height.
  void PlaceBesidePicture();
  // Raises the button on screens taller than the design.
  void CalibrateButtonPosition();

 protected:
  int32_t StoredCount() const override;
  void StoreCount(int32_t value) override;
  void OnEnable() override { PlaceBesidePicture(); }
};
