/*
 * Enlarges the reference picture while a touch that began on it is held, and restores it when that
 * touch ends or is cancelled. Update follows the first touch only, and _enlarged makes it pair
 * every OnPointEnter with one OnPointExit.
 */
#include "puzzle/PictureBoard.h"

#include "engine/Engine.h"
#include "engine/input/Camera.h"
#include "puzzle/MiniBlock.h"

namespace {
// Above the board's blocks, resting (0 to n-1) or sliding (raised by n), and
// its effects.
constexpr int kEnlargedOrderRaise = 2000;
}  // namespace

void PictureBoard::OnPointEnter() {
  _enlarged = true;
  // Position and scale are saved before they change, as OnPointExit restores from them.
  _restPosition = GetTransform().Position();
  _restScale = GetTransform().LocalScale();
  GetTransform().LocalScale({2.5f, 2.5f, 1});
  GetTransform().Position({0, 0, 0});
  // The raise is added to each block's own order, so block 7 draws at 2007 and the blocks keep
  // their order among themselves.
  RaiseBlocks(kEnlargedOrderRaise);
}

void PictureBoard::OnPointExit() {
  _enlarged = false;
  GetTransform().LocalScale(_restScale);
  GetTransform().Position(_restPosition);
  RaiseBlocks(0);
}

void PictureBoard::RaiseBlocks(int raise) {
  for (MiniBlock* block : GetGameObject().GetComponentsInChildren<MiniBlock>()) block->RaiseDrawOrder(raise);
}

bool PictureBoard::ContainsScreenPoint(engine::Vec2 screen) const {
  // The reference picture is whatever its mini blocks cover.
  engine::Vec3 world = GetEngine().MainCamera().ScreenToWorldPoint({screen.x, screen.y, 0});
  auto blocks = GetGameObject().GetComponentsInChildren<MiniBlock>();
  // Tests each block's rectangle around its centre, edges included; without blocks no point is
  // inside.
  for (MiniBlock* block : blocks) {
    engine::Vec3 centre = block->GetTransform().Position();
    engine::Vec3 size = block->GetSpriteMaskScale();
    if (world.x >= centre.x - size.x / 2 && world.x <= centre.x + size.x / 2 && world.y >= centre.y - size.y / 2 &&
        world.y <= centre.y + size.y / 2)
      return true;
  }
  return false;
}

void PictureBoard::Update() {
  engine::Input& input = GetEngine().GetInput();
  if (input.TouchCount() < 1) return;
  const engine::Touch& touch = input.GetTouch(0);
  if (touch.phase == engine::TouchPhase::Began && !_enlarged && ContainsScreenPoint(touch.position)) {
    // A finger that slides off the picture keeps it enlarged, since only the start of the touch is
    // tested against it.
    OnPointEnter();
  } else if ((touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) && _enlarged) {
    OnPointExit();
  }
}
