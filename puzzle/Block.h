// One block of the board: its part of the photograph, clipped to its own
// rectangle, with an outline while it is away from home, a selection frame,
// and the flash a placed block gives when it is tapped.
#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "puzzle/PictureCell.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

class Board;

class Block : public PictureCell {
 public:
  enum BlockState { ANIMATING = 0, STOP = 1 };
  static constexpr int MATCH1SCORE = 10;
  // A moving block is drawn at least this much above its resting order.
  static constexpr int kMovingOrderRaise = 30;

  // Wired by the block template (with the picture, mask and frame).
  engine::GameObject* sMatchSelect = nullptr;
  engine::GameObject* sPictureEdge = nullptr;
  // The layers drawn over the picture (outline, frames, flashes): sized to
  // the cell and drawn at the picture's order.
  std::vector<engine::SpriteRenderer*> sOverlays;
  engine::Animator* sAnimator = nullptr;

  engine::Color _unMatchColor{0.85f, 0.85f, 0.85f, 1};
  engine::Color _matchColor{1, 1, 1, 1};

  // Prepares the block for cell [columncount, rowcount] of the photograph:
  // centre and size in board units, draw order.
  void InitBlock(float xpos, float ypos, float xsize, float ysize, int columncount, int rowcount,
                 std::shared_ptr<engine::Sprite> picture, int sortingOrderNum);

  // Slides to a world position in 0.3 s, judged on arrival (an exchange).
  void BlockMoveTo(engine::Vec3 dest);
  // Slides back without being judged (an undo).
  void UndoBlockMoveTo(engine::Vec3 dest);
  void StartSwapAnimation();
  void StopSwapAnimation();
  void StopUndoSwapAnimation();

  void MatchSelectScaleTo();
  void MatchSelectShow() { MatchSelectScaleTo(); }
  void MatchSelectUnShow();
  void ShowPictureEdge();
  void unShowPictureEdge();
  void SetBlockColor(engine::Color color);
  void PlayPosMatchAnimation();

  void StartAnimation() { _currentState = ANIMATING; }
  void StopAnimation() { _currentState = STOP; }
  void SetBlockState(BlockState state) { _currentState = state; }
  BlockState GetBlockState() const { return _currentState; }
  BlockState CurrentState() const { return _currentState; }
  void CurrentState(BlockState s) { _currentState = s; }
  // On boards of more than 30 blocks a raise of 30 would slide some blocks
  // under resting ones; the board raises them past all of its blocks.
  void MovingOrderRaise(int raise) { _movingOrderRaise = raise > kMovingOrderRaise ? raise : kMovingOrderRaise; }
  bool IsEdgeShown() const;

 private:
  void SetDrawOrder(int order);
  void Slide(engine::Vec3 dest, void (Block::*onArrival)());
  Board* OwnerBoard() const;

  BlockState _currentState = STOP;
  int _currentSortingOrderNum = 0;
  int _movingOrderRaise = kMovingOrderRaise;
  // The flash's full size, so that a second tap while it grows does not
  // take a half-grown size as the size to grow to.
  engine::Vec3 _matchSelectScale{1, 1, 1};
  int _matchSelectTweenId = -1;
  int _slideTweenId = -1;
};
