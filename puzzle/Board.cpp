/*
 * Deals a photograph's blocks into a grid, turns taps into exchanges and runs the stage through to
 * its clear. An exchange changes the grid at once and the slide follows; Update polls until the
 * blocks are at rest, then judges the result, and a finished picture goes on to StageClear. The
 * flags _isSwapping, _isSwapBlock, _isUndoSwapBlock and _allMatchClearCheck carry a move from one
 * frame to the next, and _inputOK holds taps back outside play. Progress is stored between moves,
 * so that ContinueBoard can rebuild the same board later.
 */
#include "puzzle/Board.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>

#include "analytics/GlobalAnalyticManager.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Saturating.h"
#include "engine/device/Platform.h"
#include "engine/input/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/MobileAd.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/Image.h"
#include "puzzle/GameView.h"
#include "puzzle/MiniBlock.h"
#include "puzzle/MiniBoard.h"
#include "puzzle/PlayTime.h"
#include "records/GameDefine.h"
#include "records/RegionClearStageData.h"
#include "records/StageData.h"
#include "sound/SoundManager.h"

using engine::Vec3;

namespace {

// Runs fn with the sound manager when there is one; without it the board plays on silently.
template <class Fn>
void WithSound(Fn&& fn) {
  if (SoundManager* sound = SoundManager::Manager.Get()) fn(*sound);
}

}  // namespace

// Works out the board's position and cell size for the present window and returns the picture's
// scale. CellCentre reads the members set here, so this has to run before blocks are positioned.
// The window size is remembered for FollowWindow to compare with.
float Board::FitToWindow(int columnCount, int rowCount, const engine::Sprite& picture) {
  const Area area = BoardArea();
  _laidOutFor = GetEngine().MainCamera().ScreenSize();
  PlaceReferencePicture(area);
  float width = area.width;
  float v = width / picture.Width();
  float height = picture.Height() * v;
  // A tall photograph on a screen as short as 9:16 (or any photograph in a
  // landscape window) would hang under the banner, which hides its bottom
  // row and takes its taps: it is drawn smaller, keeping its shape, to end
  // just above the banner.
  if (height > area.room && area.room > 0) {
    // The same factor goes to scale and width, which keeps the shape. With an area 700 wide, room
    // for 900 and a picture of 1000 x 1500, v starts at 0.7 and the height at 1050; fitted, v is
    // 0.6 and the board 600 x 900.
    const float fit = area.room / height;
    v *= fit;
    width *= fit;
    height = area.room;
  }
  _boardX = area.centreX;
  // A centred area splits the spare height above and below the board; otherwise the board hangs
  // from the top of the area.
  _boardTop = area.centred ? area.top - (area.room - height) / 2 : area.top;
  // A row index runs across, so the width is divided by the row count and the height by the column
  // count: 600 x 900 with 4 columns and 3 rows gives cells of 200 x 225. A zero count gives a zero
  // size instead of a division by zero.
  _divideXsize = rowCount > 0 ? width / static_cast<float>(rowCount) : 0;
  _divideYsize = columnCount > 0 ? height / static_cast<float>(columnCount) : 0;
  return v;
}

// Puts the small reference picture in its place. Outside the centred layout a fixed scale and
// height are enough; in it, the mini blocks are measured and the holder is scaled and moved to fit
// the side column.
void Board::PlaceReferencePicture(const Area& area) {
  if (!sMiniBoard || !sMiniBoard->sPictureBoard) return;
  engine::Transform& holder = sMiniBoard->sPictureBoard->GetTransform();
  holder.LocalScale({kPictureScale, kPictureScale, 1});
  holder.Position({area.pictureX / 100, kPictureY / 100, 1});
  if (!area.centred) return;
  // The mini blocks' box in the holder's own units, whatever window it was
  // laid out for before.
  float left = 0, right = 0, top = 0, bottom = 0;
  bool any = false;
  for (MiniBlock* block : sMiniBoard->sPictureBoard->GetComponentsInChildren<MiniBlock>()) {
    const Vec3 at = block->GetTransform().LocalPosition();
    // Dividing by kPictureScale brings the mask size into the units of LocalPosition, which does
    // not include the holder's scale.
    const Vec3 half = block->GetSpriteMaskScale() * (0.5f / kPictureScale);
    left = any ? std::min(left, at.x - half.x) : at.x - half.x;
    right = any ? std::max(right, at.x + half.x) : at.x + half.x;
    bottom = any ? std::min(bottom, at.y - half.y) : at.y - half.y;
    top = any ? std::max(top, at.y + half.y) : at.y + half.y;
    any = true;
  }
  // Without mini blocks, or with a box of no width or height, the divisions below have nothing to
  // work with, and the holder keeps the fixed scale and position given above.
  if (!any || right <= left || top <= bottom) return;
  // Between the item row and the banner, in at most about two thirds of
  // the room: large enough to read, and each of its pixels costs the
  // software renderer a scaled copy in every frame of a sliding board
  // (filling the whole room took a 1920 x 1080 board from about 15 to 19 ms
  // a frame in one measurement).
  const float roomTop = kItemRowBottom, roomBottom = area.top - area.room + kBannerGap;
  // The tighter of the two directions decides. Box sizes are world units, hence the 100: a box of
  // 2 x 3 with 300 units each way allows 1.5 across but 1 down, so 1 is taken and then reduced by
  // the share.
  const float scale =
      kReferenceShare * std::min(kSideColumn / ((right - left) * 100), (roomTop - roomBottom) / ((top - bottom) * 100));
  if (scale <= 0) return;
  holder.LocalScale({scale, scale, 1});
  // The box need not be centred on the holder's origin, so its scaled middle is subtracted. A box
  // from -1 to 3 has its middle at 1; at scale 0.5 the holder moves 0.5 to the left. Dividing by
  // 200 both halves the sum and turns board units into world units.
  holder.Position(
      {area.pictureX / 100 - scale * (left + right) / 2, (roomTop + roomBottom) / 200 - scale * (top + bottom) / 2, 1});
}

// Lays the board out again when the window size has changed since FitToWindow last ran. While a
// block is sliding, or when the picture does not load, _laidOutFor stays as it was, so the next
// frame tries again.
void Board::FollowWindow() {
  if (_currentColumn <= 0 || _laidOutFor == GetEngine().MainCamera().ScreenSize()) return;
  // A slide ends on the layout it began on; the board follows after it.
  if (!IsStopAnimationPlayAllBlock()) return;
  std::shared_ptr<engine::Sprite> picture = GetEngine().GetResources().LoadSprite(_pictureName);
  if (!picture || picture->Width() <= 0) return;
  const float v = FitToWindow(_currentColumn, _currentRow, *picture);
  for (int i = 0; i < _currentColumn; ++i)
    for (int j = 0; j < _currentRow; ++j) {
      Block* block = _gameBoard.At(i, j);
      if (!block) continue;
      const int column = block->InitColumn(), row = block->InitRow();
      const Vec3 home = CellCentre(column, row);
      block->SetPictureScale(v, v);
      // InitBlock puts the block at its home and resets its draw order, so the move to the cell it
      // currently occupies has to come afterwards. In the other order a resize would show the
      // picture solved while the grid still held the shuffle.
      block->InitBlock(home.x * 100, home.y * 100, _divideXsize, _divideYsize, column, row, picture,
                       column * _currentRow + row);
      block->GetTransform().Position(CellCentre(i, j));
    }
}

// Gives the world position of a cell's middle. With 3 rows of 200 units, rows 0, 1 and 2 lie at
// -200, 0 and 200 from _boardX; columns step down from _boardTop, starting half a cell below it.
engine::Vec3 Board::CellCentre(int column, int row) const {
  // Centred across the board's area; a board drawn smaller to clear the
  // banner keeps to its middle.
  float x = _boardX + (static_cast<float>(row) + 0.5f - static_cast<float>(_currentRow) / 2) * _divideXsize;
  float y = _boardTop - _divideYsize / 2 - static_cast<float>(column) * _divideYsize;
  return {x / 100, y / 100, 1};
}

// Returns the space the board may fill, in board units of 100 to a world unit. Landscape takes its
// edges from the camera and keeps a column free on the right for the reference picture; otherwise
// the width and top are fixed and just the room below depends on the window.
Board::Area Board::BoardArea() const {
  const engine::Camera& camera = GetEngine().MainCamera();
  const engine::Vec2 screen = camera.ScreenSize();
  const engine::Vec3 topLeft = camera.ScreenToWorldPoint({0, 0, 0}) * 100;
  const engine::Vec3 bottomRight = camera.ScreenToWorldPoint({screen.x, screen.y, 0}) * 100;
  const float bannerHeight = static_cast<float>(engine::MobileAd::Size{}.height) * engine::AdOverlay::kUnitsPerDp;
  // Heights grow upwards, so the room is the top minus the upper edge of the banner and its gap.
  // With a top of 300, a screen bottom of -640, a banner of 100 and a gap of 10, the room is 830.
  auto roomBelow = [&](float top) { return top - (bottomRight.y + bannerHeight + kBannerGap); };
  if (!camera.Landscape()) {
    const float top = 100.0f * _ypos;
    return {0, top, 720.0f - 2.0f * static_cast<float>(_xmargin), roomBelow(top), 0, false};
  }
  const float left = topLeft.x + kLandscapeMargin, right = bottomRight.x - kSideColumn - kLandscapeMargin;
  const float top = topLeft.y - kLandscapeMargin;
  return {(left + right) / 2, top, right - left, roomBelow(top), bottomRight.x - kSideColumn / 2, true};
}

// Changing the count through this setter keeps the number on the game view in step with it.
void Board::SwapCount(int value) {
  _swapCount = value;
  if (sGameView) sGameView->SetSwapCount(value);
}

// The running total lives in GameDefine, and the member is refreshed from it on each read. Callers
// that add points therefore start from the shared total and not from a stale copy.
int Board::CurrentScore() {
  _currentScore = GameDefine::TotalScore;
  return _currentScore;
}

// Writes the total through to GameDefine and the screens. The trophy animation is triggered on
// each call, so this is meant for points being earned, not for merely refreshing the display.
void Board::CurrentScore(int value) {
  if (sTrophyScoreEffect) sTrophyScoreEffect->SetTrigger("TrophyAni");
  GameDefine::TOTALSCORE(value);
  _currentScore = value;
  if (sViewController) sViewController->SetScoreText(value);
}

void Board::DestroyBlocks() {
  for (Block* block : _gameBoard)
    if (block) GetEngine().GetScene().Destroy(&block->GetGameObject());
  _gameBoard.Clear();
  // Blocks wait in tempBlocks between being laid out and being dealt. If the layout breaks off
  // halfway, they are here and not in the grid; after a deal this list is empty, so no block is
  // destroyed twice.
  for (Block* block : tempBlocks) GetEngine().GetScene().Destroy(&block->GetGameObject());
  tempBlocks.clear();
}

// Builds a fresh, shuffled board. The steps depend on each other: the reset removes the old
// blocks, the layout needs the picture's size, and the shuffle deals the blocks laid out. On
// failure the result is false and _inputOK stays off, because ShuffleFromRecord, which turns it
// on, was not reached.
bool Board::MakeBoard(int columnCount, int rowCount, const std::string& categoryName, int stageNum) {
  // A new deal replaces whatever board was kept for a later start.
  StageInProgress::Forget();
  ResetPlayState(columnCount, rowCount, categoryName);
  std::shared_ptr<engine::Sprite> picture = LoadPicture(categoryName, stageNum);
  if (!picture) return false;
  if (!LayOutBlocks(columnCount, rowCount, stageNum, picture)) return false;
  ShuffleFromRecord(columnCount, rowCount, categoryName, stageNum);
  return true;
}

// Brings the board back to the state before a deal, for MakeBoard and ContinueBoard alike. Input
// stays closed until one of them has finished dealing. A new per-stage member needs its reset
// here, or it carries over into the next stage.
void Board::ResetPlayState(int columnCount, int rowCount, const std::string& categoryName) {
  if (sGameView) sGameView->MiniboardColor(false);
  _currentCategoryName = categoryName;

  DestroyBlocks();

  _allMatchClearCheck = false;
  SwapCount(0);
  _cursorColumn = _cursorRow = 0;
  _isGridOK = false;
  _currentCorrectCount = 0;
  _boardScore = 0;
  _itemsSpent = {};
  _progressDirty = false;
  _playdata.InitPlayData();
  // An exchange still pending from the previous board must not fire into
  // this one, nor leave input blocked behind its flags.
  if (_pendingSwapCall) GetEngine().Routines().CancelInvoke(_pendingSwapCall);
  _pendingSwapCall = 0;
  _isSwapping = _isSwapBlock = _isUndoSwapBlock = false;
  _inputOK = false;
  InitSwapBlock();
  _clickBlock.Reset();

  _currentColumn = columnCount;
  _currentRow = rowCount;
  SetBoardEnable(true);
  GetTransform().LocalScale({1, 1, 1});

  if (sMiniBoard) sMiniBoard->ShowPictureBoard();
}

// Loads the stage's photograph and drops the previous one. Stage numbers are 0-based on the board
// and 1-based in the stage data, so stage 0 asks for picture 1.
std::shared_ptr<engine::Sprite> Board::LoadPicture(const std::string& categoryName, int stageNum) {
  std::string pictureName = StageData::PictureName(categoryName, stageNum + 1);
  std::shared_ptr<engine::Sprite> picture = GetEngine().GetResources().LoadSprite(pictureName);
  // A photograph and its grey copy are some 7 MB: the one before goes with
  // its blocks at the end of this frame, so a session keeps one at a time.
  if (!_pictureName.empty() && _pictureName != pictureName) GetEngine().GetResources().Forget(_pictureName);
  _pictureName = picture ? pictureName : "";
  _currentStageNum = stageNum;
  // A picture of zero width counts as missing, since FitToWindow divides by the width.
  if (!picture || picture->Width() <= 0) {
    engine::Log::Error("the board cannot show stage " + std::to_string(stageNum + 1) + " of " + categoryName +
                       ": its photograph " + pictureName + " is missing or cannot be read");
    // Zero counts mark a board that has nothing to play: FollowWindow, MoveCursor and
    // StoreProgress all return early on them.
    _currentColumn = _currentRow = 0;
    if (sMiniBoard) sMiniBoard->UnShowPictureBoard();
    return nullptr;
  }
  return picture;
}

// Creates one block per cell, each at its home and in the unmatched colour, and leaves them in
// tempBlocks. The grid itself holds nothing yet; the caller decides which block goes into which
// cell.
bool Board::LayOutBlocks(int columnCount, int rowCount, int stageNum, const std::shared_ptr<engine::Sprite>& picture) {
  if (sMiniBoard && sMiniBoard->sPictureBoard) {
    engine::Transform& holder = sMiniBoard->sPictureBoard->GetTransform();
    // The mini board lays its blocks out about the middle of the screen.
    holder.Position({0, 3, 1});
    holder.LocalScale({1, 1, 1});
    // The mini blocks have to exist before FitToWindow below, because PlaceReferencePicture
    // measures them.
    sMiniBoard->MakeBoard(columnCount, rowCount, stageNum, picture);
  }
  const float v = FitToWindow(columnCount, rowCount, *picture);

  // The cells start out as null, which ShufflePictureBoard reads as not dealt yet.
  _gameBoard.Assign(columnCount, rowCount);

  if (sAnimator) sAnimator->SetTrigger("StageIdle");

  engine::Scene& scene = GetEngine().GetScene();
  for (int i = 0; i < columnCount; ++i) {
    for (int j = 0; j < rowCount; ++j) {
      engine::GameObject* object = scene.Instantiate(sBlockTemplate);
      Block* block = object ? object->GetComponent<Block>() : nullptr;
      if (!block) {
        engine::Log::Error("the block template gives no Block; the board stays empty");
        // Removes the blocks made so far, so that a failed layout does not leave part of a board
        // behind.
        DestroyBlocks();
        _currentColumn = _currentRow = 0;
        return false;
      }
      block->SetPictureScale(v, v);
      object->GetTransform().Position({0, 0, 0});
      // A block finds its board through its parent. Without this, Block's OwnerBoard returns null
      // and a block that reaches home scores nothing.
      object->SetParent(&GetGameObject(), true);
      block->InitColumn(i);
      block->InitRow(j);
      Vec3 centre = CellCentre(i, j);
      block->InitBlock(centre.x * 100, centre.y * 100, _divideXsize, _divideYsize, i, j, picture, i * rowCount + j);
      // On a board of 48 blocks the resting orders run from 0 to 47; a raise of 48 lifts even
      // block 0 above them all.
      block->MovingOrderRaise(columnCount * rowCount);
      block->SetBlockState(Block::STOP);
      block->SetBlockColor(_unMatchColor);
      object->Name("Block[" + std::to_string(i) + "," + std::to_string(j) + "]");
      // Blocks are added in reading order, so a block's place in tempBlocks is its home index.
      // ShufflePictureBoard and ContinueBoard both look blocks up that way.
      tempBlocks.push_back(block);
    }
  }
  return true;
}

// Deals the blocks with the number of them that the stage's record wants in place from the start,
// then opens input and starts the clock. When the record throws, that number stays 0.
void Board::ShuffleFromRecord(int columnCount, int rowCount, const std::string& categoryName, int stageNum) {
  int exceptBlockCount = 0;
  try {
    exceptBlockCount = RegionClearStageData::GetRegionStageExceptBlockCount(categoryName, stageNum + 1);
  } catch (const std::exception& e) {
    // Without a readable record the stage is still playable, only without
    // blocks already in place.
    engine::Log::Error("no preset count for stage " + std::to_string(stageNum + 1) + " of " + categoryName + ": " +
                       e.what());
  }
  ShufflePictureBoard(columnCount, rowCount, exceptBlockCount);

  _inputOK = true;
  if (sPlayTime) sPlayTime->StartTime();
}

// Rebuilds a stored board: the blocks are laid out as for a new deal, then put where the record
// says instead of being shuffled. Counters are restored after ResetPlayState has cleared them. The
// total score is left alone, since the board's own score is a separate count.
bool Board::ContinueBoard(const StageInProgress& record) {
  ResetPlayState(record.columns, record.rows, record.region);
  std::shared_ptr<engine::Sprite> picture = LoadPicture(record.region, record.stage);
  if (!picture || !LayOutBlocks(record.columns, record.rows, record.stage, picture)) return false;
  for (size_t k = 0; k < record.cells.size(); ++k) {
    // Cell k counts in reading order: with 3 rows, k = 7 is column 2, row 1. The value stored
    // there is the home index of the block in that cell, so a 4 names the block whose home is
    // [1,1].
    const int column = static_cast<int>(k) / record.rows, row = static_cast<int>(k) % record.rows;
    Block* block = tempBlocks[static_cast<size_t>(record.cells[k])];
    block->GetTransform().Position(CellCentre(column, row));
    Place(*block, column, row);
    if (block->IsPositionMatch()) {
      block->unShowPictureEdge();
      block->SetBlockColor(_matchColor);
    }
  }
  // The grid holds the blocks from here on; leaving them in this list as well would have
  // DestroyBlocks destroy them twice.
  tempBlocks.clear();
  SwapCount(record.swaps);
  _currentCorrectCount = record.misses;
  _boardScore = record.score;
  _itemsSpent = record.itemsSpent;
  for (const auto& step : record.history) _playdata.PushTurnData(step[0], step[1], step[2], step[3]);
  if (record.gridShown && sMiniBoard) sMiniBoard->MakeGrid();
  _isGridOK = record.gridShown;
  if (record.colourShown) {
    SetMiniBoardAllBlockDefault();
    if (sGameView) sGameView->MiniboardColor(true);
  }
  _inputOK = true;
  if (sPlayTime) {
    sPlayTime->StartTime();
    // Set after StartTime, so that the stored time is the value that stands, whatever starting the
    // clock does to it.
    sPlayTime->RecordTime = record.playTime;
  }
  return true;
}

// Writes the board as a record that ContinueBoard can read back. A board with no cells is not
// stored, nor is a finished one, which would otherwise come back with nothing left to play.
void Board::StoreProgress() {
  if (_currentColumn <= 0 || _currentRow <= 0 || IsAllMatch()) return;
  StageInProgress record;
  record.region = _currentCategoryName;
  record.stage = _currentStageNum;
  record.columns = _currentColumn;
  record.rows = _currentRow;
  for (Block* block : _gameBoard) record.cells.push_back(block ? block->Index() : -1);
  record.swaps = _swapCount;
  record.misses = _currentCorrectCount;
  record.score = _boardScore;
  record.playTime = sPlayTime ? sPlayTime->RecordTime : 0;
  for (const TurnData& turn : _playdata.Turns())
    record.history.push_back({turn._column1, turn._row1, turn._column2, turn._row2});
  record.itemsSpent = _itemsSpent;
  record.gridShown = _isGridOK;
  record.colourShown = sGameView && sGameView->MiniboardColor();
  StageInProgress::Store(record);
  _progressDirty = false;
}

// Stores changed progress once nothing is moving. The grid already shows an exchange while its
// blocks slide, but points and misses are added on arrival, so a record taken in between would
// hold the move without its result.
void Board::StoreProgressAtRest() {
  if (!_progressDirty || !Enabled() || !_inputOK || _allMatchClearCheck || _isSwapping || IsExchangeRunning()) return;
  StoreProgress();
}

// Counts an item as used and marks the progress as changed; Update then stores it in the next
// frame in which the board is at rest.
void Board::SpendItem(StageInProgress::Item item) {
  ++_itemsSpent[static_cast<size_t>(item)];
  _progressDirty = true;
}

// Called by a block as it arrives home, so one exchange brings 0, 1 or 2 calls. _matchCount keeps
// that number for SwapEndProcessinig, while the points go both to this board's score and to the
// total.
void Board::AddMatch() {
  _matchCount += 1;
  _boardScore = engine::SaturatingAdd(_boardScore, MATCH1SCORE);
  CurrentScore(engine::SaturatingAdd(CurrentScore(), MATCH1SCORE));
}

// Keeps the grid and the block's own idea of its cell equal; change neither alone. The block is
// not moved on screen and its former cell is not cleared, so a caller has to fill that cell too,
// as the exchanges do by placing both blocks.
void Board::Place(Block& block, int column, int row) {
  _gameBoard.Set(column, row, &block);
  block.CurrentColumn(column);
  block.CurrentRow(row);
}

// Deals the blocks from tempBlocks into the grid. A random selection stays at home as a start for
// the player, and the remaining cells are filled at random from the other blocks.
void Board::ShufflePictureBoard(int columnCount, int rowCount, int exceptBlockCount) {
  int n = columnCount * rowCount;
  std::vector<int> order(static_cast<size_t>(std::max(n, 0)));
  for (int k = 0; k < n; ++k) order[static_cast<size_t>(k)] = k;
  Shuffle(order);

  // The cap is taken in single precision and truncated: 9 blocks give 6,
  // 10 give 7, 16 give 11.
  int cap = static_cast<int>(static_cast<float>(n) * 0.7f);
  // The wish is held between 0 and the cap: on 9 blocks a record asking for 8 gets 6, and a
  // negative number gets 0.
  int preset = std::max(0, std::min(cap, exceptBlockCount));

  std::vector<bool> isPreset(static_cast<size_t>(std::max(n, 0)), false);
  for (int k = 0; k < preset; ++k) {
    Block* block = tempBlocks[static_cast<size_t>(order[static_cast<size_t>(k)])];
    isPreset[static_cast<size_t>(order[static_cast<size_t>(k)])] = true;
    // This just reserves the cell. The block already stands at its home from InitBlock, and the
    // loop below completes it with Place.
    _gameBoard.Set(block->InitColumn(), block->InitRow(), block);
  }
  std::vector<Block*> free;
  for (int k = 0; k < n; ++k)
    if (!isPreset[static_cast<size_t>(k)]) free.push_back(tempBlocks[static_cast<size_t>(k)]);

  engine::Random& random = GetEngine().GetRandom();
  for (int i = 0; i < columnCount; ++i) {
    for (int j = 0; j < rowCount; ++j) {
      Block* block = _gameBoard.At(i, j);
      if (!block) {
        // One block at most has this cell as its home, so with two or more left, drawing again
        // finds another.
        int b = random.Range(0, static_cast<int>(free.size()));
        // Never deal a block into its own home, unless it is the last one left.
        while (free.size() > 1 && free[static_cast<size_t>(b)]->InitColumn() == i &&
               free[static_cast<size_t>(b)]->InitRow() == j)
          b = random.Range(0, static_cast<int>(free.size()));
        block = free[static_cast<size_t>(b)];
        block->GetTransform().Position(CellCentre(i, j));
        free.erase(free.begin() + b);
      }
      Place(*block, i, j);
      // True for the preset blocks and for a last block that had no other cell left. They look
      // placed from the start but earn no points, as AddMatch is not called.
      if (block->IsPositionMatch()) {
        block->unShowPictureEdge();
        block->SetBlockColor(_matchColor);
      }
    }
  }
  tempBlocks.clear();
  _inputOK = true;
}

// Exchanges two blocks in the grid and sends both sliding; the slide passed in decides whether the
// arrival is judged or counts as an undo. The four indices are read first because Place overwrites
// them.
void Board::SlideExchange(Block& first, Block& second, void (Block::*slide)(Vec3)) {
  int column1 = first.CurrentColumn(), row1 = first.CurrentRow();
  int column2 = second.CurrentColumn(), row2 = second.CurrentRow();
  Place(second, column1, row1);
  Place(first, column2, row2);
  // Each slide ends on its new cell's centre, not where the other block
  // happens to stand: a block caught mid-slide would hand its offset on to
  // every later exchange and leave a gap in the finished picture.
  second.SetBlockState(Block::ANIMATING);
  (second.*slide)(CellCentre(column1, row1));
  // The state is set here because starting the slide does not set it. If it still read STOP,
  // Update would take the exchange for finished and count it as a miss before the blocks arrived.
  first.SetBlockState(Block::ANIMATING);
  (first.*slide)(CellCentre(column2, row2));
}

std::vector<Block*> Board::BlocksAwayFromHome() const {
  std::vector<Block*> away;
  for (Block* block : _gameBoard)
    if (block && !block->IsPositionMatch()) away.push_back(block);
  return away;
}

// Pairs the misplaced blocks at random and exchanges each pair. Both are taken off the list, so a
// block moves at most once and is not paired with itself; of 7 blocks, 6 move and one stays.
void Board::RandomShuffle() {
  std::vector<Block*> away = BlocksAwayFromHome();
  engine::Random& random = GetEngine().GetRandom();
  while (away.size() > 1) {
    size_t a = static_cast<size_t>(random.Range(0, static_cast<int>(away.size())));
    Block* first = away[a];
    away.erase(away.begin() + static_cast<long>(a));
    size_t b = static_cast<size_t>(random.Range(0, static_cast<int>(away.size())));
    Block* second = away[b];
    away.erase(away.begin() + static_cast<long>(b));
    SwapBlock(first->CurrentColumn(), first->CurrentRow(), second->CurrentColumn(), second->CurrentRow(), false, true);
  }
}

// Exchanges two blocks at once, without a slide. A rewind is not added to the history, and neither
// a rewind nor a shuffle earns points. If either cell has no block, nothing changes, the history
// included.
void Board::SwapBlock(int column1, int row1, int column2, int row2, bool rewind, bool isShuffle) {
  Block* first = BlockAt(column1, row1);
  Block* second = BlockAt(column2, row2);
  if (!first || !second) return;
  if (!rewind) _playdata.PushTurnData(column1, row1, column2, row2);
  Vec3 firstPosition = first->GetTransform().Position();
  Vec3 secondPosition = second->GetTransform().Position();
  Place(*second, column1, row1);
  Place(*first, column2, row2);
  first->GetTransform().Position(secondPosition);
  second->GetTransform().Position(firstPosition);
  for (Block* block : {first, second}) {
    if (!block->IsPositionMatch()) continue;
    block->SetBlockColor(_matchColor);
    block->PlayPosMatchAnimation();
    if (rewind || isShuffle) continue;
    _boardScore = engine::SaturatingAdd(_boardScore, MATCH1SCORE);
    CurrentScore(engine::SaturatingAdd(CurrentScore(), MATCH1SCORE));
  }
  // Update picks this flag up and runs StageClear; closing input now keeps a tap from starting
  // another exchange before that.
  if (IsAllMatch()) {
    _allMatchClearCheck = true;
    _inputOK = false;
  }
}

// The order matters: input first, then the result of an exchange that has come to rest, then the
// clear that this result may have triggered, all within one frame. Storing comes last, so it sees
// the counters after they were updated.
void Board::Update() {
  FollowWindow();
  MoveCursor();
  SwapPictureBlockTouchPlay();
  if (_isSwapBlock && IsStopAnimationPlayAllBlock()) SwapEndProcessinig();
  if (_isUndoSwapBlock && IsStopAnimationPlayAllBlock()) {
    _isUndoSwapBlock = false;
    _progressDirty = true;
  }
  if (_allMatchClearCheck && IsStopAnimationPlayAllBlock()) {
    StageClear();
    _allMatchClearCheck = false;
  }
  StoreProgressAtRest();
}

void Board::MoveCursor() {
  if (!_inputOK || _currentColumn <= 0 || _currentRow <= 0) return;
  engine::Input& input = GetEngine().GetInput();
  // A column index runs down the picture, a row index across it.
  if (input.TakeKey(engine::KeyCode::Up)) --_cursorColumn;
  if (input.TakeKey(engine::KeyCode::Down)) ++_cursorColumn;
  if (input.TakeKey(engine::KeyCode::Left)) --_cursorRow;
  if (input.TakeKey(engine::KeyCode::Right)) ++_cursorRow;
  // The cursor stops at the edges and does not wrap: on 4 columns, Down at 3 gives 4 and is
  // brought back to 3.
  _cursorColumn = std::clamp(_cursorColumn, 0, _currentColumn - 1);
  _cursorRow = std::clamp(_cursorRow, 0, _currentRow - 1);
  // Enter on the cursor taps the block there, as a finger would.
  Block* block = BlockAt(_cursorColumn, _cursorRow);
  GetEngine().Focus().OfferWorld(block ? std::optional<engine::Rect>(ScreenRectOf(*block)) : std::nullopt);
}

// Gives the block's cell on screen, taken from its mask because the picture itself reaches beyond
// the cell. World heights grow upwards and screen heights downwards, so the top edge is the centre
// plus half the height.
engine::Rect Board::ScreenRectOf(const Block& block) const {
  engine::Camera& camera = GetEngine().MainCamera();
  Vec3 centre = block.GetTransform().Position();
  Vec3 size = block.GetSpriteMaskScale();
  Vec3 topLeft = camera.WorldToScreenPoint({centre.x - size.x / 2, centre.y + size.y / 2, 0});
  Vec3 bottomRight = camera.WorldToScreenPoint({centre.x + size.x / 2, centre.y - size.y / 2, 0});
  return engine::Rect::FromMinMax({topLeft.x, topLeft.y}, {bottomRight.x, bottomRight.y});
}

// Turns a new touch into a selection. The first block tapped is framed and remembered, tapping it
// again drops it, and tapping another starts an exchange. While that exchange is waiting,
// _isSwapping turns further taps away.
void Board::SwapPictureBlockTouchPlay() {
  engine::Input& input = GetEngine().GetInput();
  if (input.TouchCount() < 1 || _isSwapping || !_inputOK) return;
  const engine::Touch& touch = input.GetTouch(0);
  if (touch.phase == engine::TouchPhase::Ended) {
    _clickBlock.Reset();
    return;
  }
  if (touch.phase != engine::TouchPhase::Began) return;
  // A touch on a button or a pop-up is theirs, even one that closed it.
  if (GetEngine().Events().PointerPressed()) return;

  Vec3 world = GetEngine().MainCamera().ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
  // Taps are taken while blocks slide, so two blocks may lie under the
  // finger: the one drawn on top is the one the player sees and means.
  auto order = [](Block* b) { return b->GetPictureRenderer() ? b->GetPictureRenderer()->SortingOrder() : 0; };
  Block* block = nullptr;
  for (Block* candidate : _gameBoard) {
    if (!candidate) continue;
    Vec3 centre = candidate->GetTransform().Position();
    Vec3 size = candidate->GetSpriteMaskScale();
    bool hit = centre.x - size.x / 2 <= world.x && world.x <= centre.x + size.x / 2 &&
               centre.y - size.y / 2 <= world.y && world.y <= centre.y + size.y / 2;
    // Edges count as inside, so a tap on the border between two cells hits both; the higher draw
    // order wins, and on equal orders the earlier block stays.
    if (hit && (!block || order(candidate) > order(block))) block = candidate;
  }
  if (!block) return;
  WithSound([](SoundManager& s) { s.BlockClickSound(); });
  // A placed block only flashes: it can never be picked up again.
  if (block->IsPositionMatch()) {
    block->MatchSelectScaleTo();
    return;
  }
  _clickBlock = block;
  if (!_swappingBlock1) {
    _swappingBlock1 = block;
    block->SetSelectBlock(true);
  } else if (_swappingBlock1.Get() == block) {
    block->SetSelectBlock(false);
    _swappingBlock1.Reset();
  } else {
    _swappingBlock2 = block;
    block->SetSelectBlock(true);
    _isSwapping = true;
    // Both selection frames stay visible for 0.3 s before the blocks move. The id is kept so that
    // ResetPlayState or InitSelectBlock can cancel the call.
    _pendingSwapCall = Invoke([this] { SwapBlock(); }, 0.3f);
  }
}

// Carries out the exchange the player selected, once the delay is over. The match count is cleared
// first, because the arriving blocks add to it and SwapEndProcessinig reads it when both have
// stopped.
void Board::SwapBlock() {
  // The call has fired, so its id must not be cancelled later.
  _pendingSwapCall = 0;
  _matchCount = 0;
  Block* a = _swappingBlock1.Get();
  Block* b = _swappingBlock2.Get();
  if (!a || !b) {
    // The hint or undo button dropped the selection meanwhile.
    _isSwapping = false;
    return;
  }
  _playdata.PushTurnData(b->CurrentColumn(), b->CurrentRow(), a->CurrentColumn(), a->CurrentRow());
  SlideExchange(*a, *b, &Block::BlockMoveTo);
  a->SetSelectBlock(false);
  b->SetSelectBlock(false);
  SwapCount(SwapCount() + 1);
  InitSwapBlock();
  _isSwapping = false;
  // From here on Update waits for the blocks to stop and then calls SwapEndProcessinig.
  _isSwapBlock = true;
}

// Judges an exchange after its blocks have stopped. Two matches mean that both blocks came home,
// one is a plain success, and none is a miss, which later costs stars.
void Board::SwapEndProcessinig() {
  if (_matchCount == 2) {
    WithSound([](SoundManager& s) { s.SoundPlay(SoundManager::SwapSuccess, true); });
    if (sMatch2Effect) sMatch2Effect->SetActive(true);
    _matchCount = 0;
  } else if (_matchCount == 1) {
    WithSound([](SoundManager& s) { s.SoundPlay(SoundManager::SwapSuccess, true); });
  } else if (_matchCount == 0) {
    WithSound([](SoundManager& s) { s.SoundPlay(SoundManager::SwapFail, true); });
    if (sNoMatchEffect) sNoMatchEffect->SetActive(true);
    _currentCorrectCount += 1;
  }
  if (IsAllMatch()) {
    _allMatchClearCheck = true;
    _inputOK = false;
  }
  _isSwapBlock = false;
  _progressDirty = true;
}

// True when the block in the k-th cell, in reading order, has home index k throughout. It looks at
// the grid and not at the screen, so it is already true while the last blocks slide; the clear
// therefore waits for them separately.
bool Board::IsAllMatch() const {
  int k = 0;
  for (Block* block : _gameBoard) {
    if (!block || block->Index() != k) return false;
    ++k;
  }
  return true;
}

bool Board::IsStopAnimationPlayAllBlock() const {
  for (Block* block : _gameBoard)
    if (block && block->GetBlockState() != Block::STOP) return false;
  return true;
}

// Drops the selection along with any exchange still waiting for its delay. The frames are switched
// off before the blocks are forgotten, as nothing would lead back to them afterwards.
void Board::InitSelectBlock() {
  if (Block* a = _swappingBlock1.Get()) a->SetSelectBlock(false);
  if (Block* b = _swappingBlock2.Get()) b->SetSelectBlock(false);
  InitSwapBlock();
  // The dropped pair's exchange will not come: the next pair's gets its own 0.3 s.
  if (_pendingSwapCall) GetEngine().Routines().CancelInvoke(_pendingSwapCall);
  _pendingSwapCall = 0;
  _isSwapping = false;
}

// The two flags stay up until Update has dealt with the result, so this also covers the moment
// when the blocks have stopped but the exchange has not been judged.
bool Board::IsExchangeRunning() const { return _isSwapBlock || _isUndoSwapBlock || !IsStopAnimationPlayAllBlock(); }

// Forgets the pair without touching the selection frames; callers that keep the blocks switch
// those off themselves.
void Board::InitSwapBlock() {
  _swappingBlock1.Reset();
  _swappingBlock2.Reset();
}

void Board::UndoPlay() {
  WithSound([](SoundManager& s) { s.ButtonClickSound(); });
  if (_playdata.GetSize() == 0) return;
  TurnData turn = _playdata.PopTurnData();
  if (_currentCorrectCount > 0) _currentCorrectCount -= 1;
  // HintSwapBlock and RandomShuffle add to the history without raising the swap count, so there
  // can be more moves to undo than swaps counted. The check keeps the number from going below 0.
  if (SwapCount() > 0) SwapCount(SwapCount() - 1);
  UndoSwapBlock(turn._column1, turn._row1, turn._column2, turn._row2);
}

// Exchanges the same two cells again, which reverses the move. The blocks slide with
// UndoBlockMoveTo, so a block that lands at home this way earns no points.
void Board::UndoSwapBlock(int column1, int row1, int column2, int row2) {
  _matchCount = 0;
  Block* first = BlockAt(column1, row1);
  Block* second = BlockAt(column2, row2);
  if (!first || !second) return;
  SlideExchange(*first, *second, &Block::UndoBlockMoveTo);
  _isUndoSwapBlock = true;
  _isSwapping = false;
}

// Sends one misplaced block, chosen at random, to its home. The block standing there is misplaced
// too, since that home belongs to another, so searching the misplaced ones is enough.
void Board::AutoMatchBlock() {
  WithSound([](SoundManager& s) { s.ButtonClickSound(); });
  std::vector<Block*> away = BlocksAwayFromHome();
  if (away.empty()) return;
  Block* x = away[static_cast<size_t>(GetEngine().GetRandom().Range(0, static_cast<int>(away.size())))];
  for (Block* y : away) {
    if (y->CurrentColumn() == x->InitColumn() && y->CurrentRow() == x->InitRow()) {
      HintSwapBlock(x->CurrentColumn(), x->CurrentRow(), y->CurrentColumn(), y->CurrentRow());
      return;
    }
  }
}

// Like a player's exchange, but without the delay and without raising the swap count. It goes into
// the history and is judged on arrival; as AutoMatchBlock picks a pair that brings the first block
// home, it scores at least one match.
void Board::HintSwapBlock(int column1, int row1, int column2, int row2) {
  _matchCount = 0;
  Block* x = BlockAt(column1, row1);
  Block* y = BlockAt(column2, row2);
  if (!x || !y) return;
  _playdata.PushTurnData(column2, row2, column1, row1);
  SlideExchange(*x, *y, &Block::BlockMoveTo);
  _isSwapBlock = true;
  _isSwapping = false;
}

void Board::SetMiniBoardAllBlockDefault() {
  if (sMiniBoard) sMiniBoard->SetAllBlockMaterial(0);
}

// No misses give 3 stars, one gives 2, and two or more give 1.
int Board::StarsFor(int misses) { return misses <= 0 ? 3 : misses == 1 ? 2 : 1; }

// Prefers the region the stage list shows and falls back to the board's own when there is no list
// or it names none.
const std::string& Board::ClearRegion() const {
  return sStageView && !sStageView->CurrentCategoryName().empty() ? sStageView->CurrentCategoryName()
                                                                  : _currentCategoryName;
}

// Handed to the stage records as a callback, to show their changes on the list. A change may carry
// a state, a miss count or both, and an index beyond the cells the list holds is ignored.
void Board::ShowOnStageList(const StageCellChange& change) const {
  if (!sStageView || sStageView->CurrentCategoryName() != ClearRegion() || change.index >= sStageView->StageCellCount())
    return;
  if (change.state) sStageView->SetStageCellState(change.index, static_cast<int>(*change.state));
  if (change.misses) sStageView->SetStageCellFrame(change.index, *change.misses);
}

// Ends a finished stage: the stored board is dropped so that it is not offered again, the result
// is recorded, and the message and animation for the stars are started.
void Board::StageClear() {
  StageInProgress::Forget();
  _progressDirty = false;
  GlobalAnalyticManager::ClearRegion(ClearRegion(), _currentStageNum);
  if (sPlayTime) sPlayTime->StopTime();
  int misses = _currentCorrectCount;
  RegionClearStageData::RecordStageClear(ClearRegion(), _currentStageNum, misses, misses,
                                         std::bind_front(&Board::ShowOnStageList, this));
  if (sGameView) sGameView->SetBottomUI(false);
  int stars = StarsFor(misses);
  // The messages are ordered from best to worst: 3 stars take entry 0 and 1 star takes entry 2.
  if (sClearMessage) sClearMessage->Sprite(sClearMessages[static_cast<size_t>(3 - stars)]);
  if (sFrameImage) sFrameImage->Sprite(sStampFrameImage);
  if (sAnimator) sAnimator->SetTrigger("StageClear" + std::to_string(stars));
  GameDefine::CountPlayedStage();
  SetBoardEnable(false);
}

void Board::ClearCurrentStage() {
  // The result a stage cleared by a video keeps: one star.
  constexpr int kVideoClearMisses = 5;
  StageInProgress::Forget();
  _progressDirty = false;
  if (sPlayTime) sPlayTime->StopTime();
  // Two different numbers go in here: the fixed result the stage keeps and the misses really made.
  // In StageClear both are the same.
  RegionClearStageData::RecordStageClear(ClearRegion(), _currentStageNum, kVideoClearMisses, _currentCorrectCount,
                                         std::bind_front(&Board::ShowOnStageList, this));
  GameDefine::CountPlayedStage();
}

// Deals the given stage of the current region with the grid its record names, x being the columns
// and y the rows. If the picture cannot be shown, the game view is left instead of presenting an
// empty board.
void Board::BuildAndShow(int stageNum) {
  const std::string region = ClearRegion();
  engine::Vec2 grid = RegionClearStageData::GetRegionStageColumnRowCount(region, stageNum + 1);
  if (!MakeBoard(static_cast<int>(grid.x), static_cast<int>(grid.y), region, stageNum)) {
    if (sGameView) sGameView->LeaveForMissingPicture();
    return;
  }
  if (sGameView) sGameView->SetBottomUI(true);
}

void Board::RePlay() { BuildAndShow(_currentStageNum); }

void Board::PlayNext() {
  int total = sStageView && !sStageView->CurrentCategoryName().empty()
                  ? sStageView->CurrentCategoryTotalStageCount()
                  : RegionClearStageData::GetCategoryStageTotalCount(_currentCategoryName);
  // Stage numbers are 0-based, so with 10 stages the last is 9 and nothing follows it; the call
  // then does nothing.
  if (_currentStageNum < total - 1) BuildAndShow(_currentStageNum + 1);
}

void Board::ShowGameViewClearUI() {
  if (sGameView) sGameView->SetClearUI(true);
}

void Board::UnShowGameViewClearUI() {
  if (sGameView) sGameView->SetClearUI(false);
}

void Board::OpenReviewPopUp() {
  // The chance is counted first, so it counts even when there is no controller to open the pop-up.
  if (GameDefine::CountReviewChance() && sViewController) sViewController->OpenReviewPopUp();
}

void Board::PlayStageClearSound() {
  WithSound([](SoundManager& s) { s.SoundPlay(SoundManager::StageClear, true); });
}

void Board::Play_Stamp_Sound() {
  WithSound([](SoundManager& s) { s.SoundPlay(SoundManager::Stamp, true); });
}

void Board::OpenFollowingStages(const std::string& region, int clearedStage) {
  RegionClearStageData::OpenFollowingStages(region, clearedStage, std::bind_front(&Board::ShowOnStageList, this));
}

// Writes the board's state as JSON without changing it. Cells appear in reading order of where the
// blocks are now, with their homes beside them, and empty cells are left out.
void Board::Dump(nlohmann::ordered_json& out) const {
  out["region"] = _currentCategoryName;
  out["stage"] = _currentStageNum;
  out["columns"] = _currentColumn;
  out["rows"] = _currentRow;
  out["enabled"] = Enabled();
  out["inputOK"] = _inputOK;
  out["isSwapping"] = _isSwapping;
  out["isSwapBlock"] = _isSwapBlock;
  out["isUndoSwapBlock"] = _isUndoSwapBlock;
  out["allMatchClearCheck"] = _allMatchClearCheck;
  out["swapCount"] = _swapCount;
  out["matchCount"] = _matchCount;
  out["missCount"] = _currentCorrectCount;
  out["history"] = _playdata.GetSize();
  // Read directly, because the CurrentScore getter updates a member and cannot be called from a
  // const method.
  out["score"] = GameDefine::TotalScore;
  out["boardScore"] = _boardScore;
  out["playTime"] = sPlayTime ? static_cast<int>(sPlayTime->RecordTime) : 0;
  out["itemsSpent"] = {{"hint", _itemsSpent[StageInProgress::Hint]},
                       {"grid", _itemsSpent[StageInProgress::Grid]},
                       {"undo", _itemsSpent[StageInProgress::Undo]},
                       {"colour", _itemsSpent[StageInProgress::Colour]}};
  out["gridShown"] = _isGridOK;
  out["colourShown"] = sGameView && sGameView->MiniboardColor();
  out["cursor"] = {_cursorColumn, _cursorRow};
  auto& cells = out["cells"];
  cells = nlohmann::ordered_json::array();
  for (Block* block : _gameBoard) {
    if (!block) continue;
    nlohmann::ordered_json cell;
    cell["name"] = block->GetGameObject().Name();
    cell["home"] = {block->InitColumn(), block->InitRow()};
    cell["current"] = {block->CurrentColumn(), block->CurrentRow()};
    cell["rect"] = ReferenceRect(ScreenRectOf(*block), GetEngine().GetPlatform().ScreenSize());
    cell["state"] = block->GetBlockState() == Block::STOP ? "STOP" : "ANIMATING";
    cell["placed"] = block->IsPositionMatch();
    cell["selected"] = block->IsSelected();
    cells.push_back(std::move(cell));
  }
}
