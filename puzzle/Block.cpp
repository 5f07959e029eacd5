/*
 * Lays a block out in its cell and slides it, with one landing routine for an exchange and another
 * for an undo. Both set the state back to STOP, which the board polls to learn that a move is
 * over. An exchange landing also reports a block that reached home through AddMatch; an undo
 * landing refreshes just the outline and colour.
 */
#include "puzzle/Block.h"

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenEngine.h"
#include "puzzle/Board.h"

using engine::Vec3;

void Block::InitBlock(float xpos, float ypos, float xsize, float ysize, int columncount, int rowcount,
                      std::shared_ptr<engine::Sprite> picture, int sortingOrderNum) {
  _currentSortingOrderNum = sortingOrderNum;

  Vec3 cellScale = ShowCell(std::move(picture), xsize, ysize, columncount, rowcount);
  for (engine::SpriteRenderer* overlay : sOverlays) overlay->GetTransform().LocalScale(cellScale);
  _matchSelectScale = cellScale;

  SetDrawOrder(sortingOrderNum);
  // The index doubles as the resting draw order. The board passes column * rows + row, so with 3
  // rows block [2,1] gets 7.
  _index = sortingOrderNum;
  GetTransform().Position({xpos / 100, ypos / 100, 1});
}

void Block::SetDrawOrder(int order) {
  sPicture->SortingOrder(order);
  for (engine::SpriteRenderer* overlay : sOverlays) overlay->SortingOrder(order);
}

Board* Block::OwnerBoard() const {
  engine::GameObject* parent = GetGameObject().Parent();
  return parent ? parent->GetComponent<Board>() : nullptr;
}

void Block::Slide(Vec3 dest, void (Block::*onArrival)()) {
  // One slide at a time: two tweens on one block would pull it between
  // their destinations, and the first to end would judge it.
  engine::TweenEngine& tweens = GetEngine().Tweens();
  tweens.Cancel(_slideTweenId);
  _slideTweenId = tweens.Board()
                      .Move(&GetGameObject(), dest, 0.3f)
                      .Ease(engine::Ease::OutQuad)
                      .OnStart([this] { StartSwapAnimation(); })
                      .OnComplete([this, onArrival] { (this->*onArrival)(); })
                      .Start();
}

void Block::BlockMoveTo(Vec3 dest) { Slide(dest, &Block::StopSwapAnimation); }

void Block::UndoBlockMoveTo(Vec3 dest) { Slide(dest, &Block::StopUndoSwapAnimation); }

void Block::StartSwapAnimation() { SetDrawOrder(_currentSortingOrderNum + _movingOrderRaise); }

void Block::StopSwapAnimation() {
  _currentState = STOP;
  SetDrawOrder(_currentSortingOrderNum);
  // The board assigns the new cell before the slide starts, so this judges the destination. A
  // block that missed its home keeps its outline and earns nothing.
  if (!IsPositionMatch()) return;
  unShowPictureEdge();
  SetBlockColor(_matchColor);
  if (Board* board = OwnerBoard()) board->AddMatch();
  PlayPosMatchAnimation();
}

void Block::StopUndoSwapAnimation() {
  _currentState = STOP;
  SetDrawOrder(_currentSortingOrderNum);
  if (IsPositionMatch()) {
    unShowPictureEdge();
    SetBlockColor(_matchColor);
  } else {
    // An undo can take a block out of its home, so the outline hidden there has to come back.
    ShowPictureEdge();
  }
}

void Block::MatchSelectScaleTo() {
  if (!sMatchSelect) return;
  engine::TweenEngine& tweens = GetEngine().Tweens();
  // A tap during the flash restarts it from zero; without the cancel, the old tween's end would
  // hide the frame early.
  tweens.Cancel(_matchSelectTweenId);
  sMatchSelect->SetActive(true);
  sMatchSelect->GetTransform().LocalScale({0, 0, 1});
  _matchSelectTweenId =
      tweens.Board().Scale(sMatchSelect, _matchSelectScale, 0.2f).OnComplete([this] { MatchSelectUnShow(); }).Start();
}

void Block::MatchSelectUnShow() {
  if (sMatchSelect) sMatchSelect->SetActive(false);
}

void Block::ShowPictureEdge() {
  if (sPictureEdge) sPictureEdge->SetActive(true);
}

void Block::unShowPictureEdge() {
  if (sPictureEdge) sPictureEdge->SetActive(false);
}

bool Block::IsEdgeShown() const { return sPictureEdge && sPictureEdge->ActiveSelf(); }

void Block::SetBlockColor(engine::Color color) { sPicture->Color(color); }

void Block::PlayPosMatchAnimation() {
  if (sAnimator) sAnimator->SetTrigger("BlockPosMatch");
}
