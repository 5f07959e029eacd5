// The board of one stage: builds the photograph's blocks and deals them
// (MakeBoard), takes the taps that exchange two blocks, judges every
// exchange, keeps the undo history, gives hints, and notices when the
// picture is whole.
//
// Naming: the board's column index runs down the picture and its row index
// across it; a cell is [column, row]. columnCount counts blocks down,
// rowCount blocks across.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Tracked.h"
#include "engine/device/DumpSection.h"
#include "navigation/ScreenNavigation.h"
#include "navigation/StageBoard.h"
#include "navigation/StageListCells.h"
#include "puzzle/Block.h"
#include "puzzle/BlockGrid.h"
#include "puzzle/HistoryPlayData.h"
#include "records/StageInProgress.h"

namespace engine {
class Animator;
}  // namespace engine

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

class GameView;
class MiniBoard;
class PlayTime;
struct StageCellChange;

class Board : public engine::Component, public engine::DumpSection, public StageBoard {
 public:
  static constexpr int MATCH1SCORE = 10;

  // Wired by the scene.
  engine::Template sBlockTemplate;
  engine::GameObject* sMatch2Effect = nullptr;
  engine::GameObject* sNoMatchEffect = nullptr;
  engine::Animator* sAnimator = nullptr;
  engine::Animator* sTrophyScoreEffect = nullptr;
  MiniBoard* sMiniBoard = nullptr;
  PlayTime* sPlayTime = nullptr;
  GameView* sGameView = nullptr;
  StageListCells* sStageView = nullptr;
  ScreenNavigation* sViewController = nullptr;
  // The clear messages for 3, 2 and 1 stars, and where the chosen one shows.
  std::array<std::shared_ptr<engine::Sprite>, 3> sClearMessages;
  engine::Image* sClearMessage = nullptr;
  std::shared_ptr<engine::Sprite> sStampFrameImage;
  engine::Image* sFrameImage = nullptr;

  // Builds stage stageNum (0-based) of the region: columnCount blocks down,
  // rowCount across. False (with a log line) when the photograph is
  // missing; the board is then left empty and takes no taps.
  bool MakeBoard(int columnCount, int rowCount, const std::string& categoryName, int stageNum) override;
  // Builds the board a stored record describes, as it was when the record
  // was written, and goes on taking taps. False (with a log line) when the
  // record does not fit the stage (its photograph, its grid): the caller
  // drops it then.
  bool ContinueBoard(const StageInProgress& record);
  // Writes the board as it stands for a later start to continue, once the
  // blocks are at rest; a board that is cleared or not in play writes none.
  void StoreProgress();
  // An item used on this board, counted in its record.
  void SpendItem(StageInProgress::Item item);
  // A block slid home: the match count of the exchange and the score.
  void AddMatch();
  // Shuffles an indexable list in place (Fisher-Yates).
  template <class T>
  static void Shuffle(std::vector<T>& list);
  void ShufflePictureBoard(int columnCount, int rowCount, int exceptBlockCount);
  // Re-deals the blocks that are not home by instant pairwise exchanges.
  void RandomShuffle();
  // The instant exchange of two cells (no slide).
  void SwapBlock(int column1, int row1, int column2, int row2, bool rewind, bool isShuffle);

  void SetBoardEnable(bool onoff) { Enabled(onoff); }
  // The exchange scheduled 0.3 s after the second tap.
  void SwapBlock();
  void SwapEndProcessinig();
  bool IsAllMatch() const;
  bool IsStopAnimationPlayAllBlock() const;
  // Drops both selections and hides their frames (hint and undo buttons).
  void InitSelectBlock();
  // Drops both selections without touching the frames.
  void InitSwapBlock();
  // An exchange, a hint or an undo has started and has not yet been judged
  // or come to rest; a pair merely selected does not count.
  bool IsExchangeRunning() const;

  int GetSavePlayDataCount() const { return _playdata.GetSize(); }
  void UndoPlay();
  void UndoSwapBlock(int column1, int row1, int column2, int row2);
  // The hint: brings one randomly chosen block home.
  void AutoMatchBlock();
  void HintSwapBlock(int column1, int row1, int column2, int row2);
  void SetMiniBoardAllBlockDefault();

  // Reports a finished stage, records it and starts the clear presentation.
  void StageClear();
  // Records the current stage as cleared by a rewarded video, with the
  // result of 5 misses, without a clear presentation.
  void ClearCurrentStage();
  // Builds the current stage again, or the region's next one (if any).
  void RePlay();
  void PlayNext();
  // Called by the clear animation at its moments.
  void PlayStageClearSound();
  void Play_Stamp_Sound();
  void ShowGameViewClearUI();
  void UnShowGameViewClearUI();
  // Counts clear presentations and asks for a review at the 5th, 12th,
  // 19th... until the player has written one.
  void OpenReviewPopUp();
  // The stars for a miss count: 0 gives 3, 1 gives 2, more give 1.
  static int StarsFor(int misses);

  int SwapCount() const { return _swapCount; }
  // Also shows the count on the game screen.
  void SwapCount(int value);
  int MatchCount() const { return _matchCount; }
  void MatchCount(int value) { _matchCount = value; }
  bool IsSwapBlock() const { return _isSwapBlock; }
  void IsSwapBlock(bool value) { _isSwapBlock = value; }
  int CurrentCorrectCount() const { return _currentCorrectCount; }
  void CurrentCorrectCount(int value) { _currentCorrectCount = value; }
  bool IsGridOk() const { return _isGridOK; }
  void IsGridOk(bool value) { _isGridOK = value; }
  // The stored total score.
  int CurrentScore();
  // Stores the score and shows it on every screen.
  void CurrentScore(int value);
  // Opens the stages after clearedStage (0-based) that are still locked, as
  // a first clear does: the next one, and the one behind it when that is an
  // ad stage. A stage whose photograph cannot be shown is passed this way,
  // so that the rest of its region still plays.
  void OpenFollowingStages(const std::string& region, int clearedStage) override;
  int CurrentStageNum() const { return _currentStageNum; }
  void CurrentStageNum(int value) { _currentStageNum = value; }
  const std::string& CurrentCategoryName() const { return _currentCategoryName; }
  void CurrentCategoryName(std::string value) { _currentCategoryName = std::move(value); }

  // The game screen's column beside a landscape board, in board units.
  static constexpr float kSideColumn = 720;

  // Read access for the screens, the scripted driver and tests.
  int ColumnCount() const { return _currentColumn; }
  int RowCount() const { return _currentRow; }
  int CursorColumn() const { return _cursorColumn; }
  int CursorRow() const { return _cursorRow; }
  Block* BlockAt(int column, int row) const { return _gameBoard.At(column, row); }
  bool InputOK() const { return _inputOK; }
  bool IsSwapping() const { return _isSwapping; }
  bool IsUndoSwapBlock() const { return _isUndoSwapBlock; }
  bool AllMatchClearCheck() const { return _allMatchClearCheck; }
  Block* SwappingBlock1() const { return _swappingBlock1.Get(); }
  Block* SwappingBlock2() const { return _swappingBlock2.Get(); }
  float DivideXsize() const { return _divideXsize; }
  float DivideYsize() const { return _divideYsize; }
  // World centre of cell [column, row] of the current build.
  engine::Vec3 CellCentre(int column, int row) const;

  std::string DumpName() const override { return "board"; }
  void Dump(nlohmann::ordered_json& out) const override;

 protected:
  void Update() override;

 private:
  // The steps of MakeBoard, in its order. The first forgets the last stage's
  // play; the picture is null (logged) when it cannot be shown, and the
  // layout false when the block template gives no block.
  void ResetPlayState(int columnCount, int rowCount, const std::string& categoryName);
  std::shared_ptr<engine::Sprite> LoadPicture(const std::string& categoryName, int stageNum);
  bool LayOutBlocks(int columnCount, int rowCount, int stageNum, const std::shared_ptr<engine::Sprite>& picture);
  // Deals with the record's preset count of blocks already home, then takes taps.
  void ShuffleFromRecord(int columnCount, int rowCount, const std::string& categoryName, int stageNum);

  // Writes the record once nothing is sliding or waiting to be judged.
  void StoreProgressAtRest();
  // The arrow keys move the cursor over the cells; the focus ring taps it.
  void MoveCursor();
  // Where a block shows, in screen pixels.
  engine::Rect ScreenRectOf(const Block& block) const;
  void SwapPictureBlockTouchPlay();
  void DestroyBlocks();
  void Place(Block& block, int column, int row);
  // The sliding exchange: each block goes to the other's cell and position.
  void SlideExchange(Block& first, Block& second, void (Block::*slide)(engine::Vec3));
  std::vector<Block*> BlocksAwayFromHome() const;
  // The region the stage list shows, which the clears are recorded for.
  const std::string& ClearRegion() const;
  // A record change on the stage's cell, when the list shows this region.
  void ShowOnStageList(const StageCellChange& change) const;
  // Builds a stage of the current region and shows the item bar; a
  // photograph that cannot be shown sends the player back to the list.
  void BuildAndShow(int stageNum);
  // Where a build lays the board out, in board units (world units x 100):
  // its centre across, its top edge, the width it may take, the height from
  // the top down to just above the banner at the screen's bottom (a standard
  // banner, which the ad overlay draws 2 canvas units to the dp), and where
  // the reference picture stands across. In a window wider than 4:3 the
  // game screen's column stands at the right edge and the board fills the
  // rest of the window beside it, centred in its height.
  struct Area {
    float centreX, top, width, room, pictureX;
    bool centred;
  };
  Area BoardArea() const;
  // Sizes the blocks of a board of that grid and photograph for the window
  // and places the reference picture beside or above it; the blocks' scale.
  float FitToWindow(int columnCount, int rowCount, const engine::Sprite& picture);
  // Above the board in a phone-shaped window, between the items; in a wide
  // one under the items, as large as the column beside the board allows.
  void PlaceReferencePicture(const Area& area);
  // A window resized in play (turned across 4:3, or only wider or taller):
  // every block takes its cell of the new layout.
  void FollowWindow();

  std::vector<Block*> tempBlocks;
  // The blocks are children of the board object, which owns them.
  BlockGrid<Block> _gameBoard;
  int _xmargin = 70;
  // The board's margin to the window's edges and the game screen's column in a landscape window.
  static constexpr float kLandscapeMargin = 30;
  // The reference picture's rest in a phone-shaped window: its height and scale.
  static constexpr float kPictureY = 330;
  static constexpr float kPictureScale = 0.9f;
  // Where the game screen's item row ends (its buttons and their in-use
  // rings), in board units above the middle: in a wide window the
  // reference picture starts below it.
  static constexpr float kItemRowBottom = 255;
  // The share of the column's width or height it takes there.
  static constexpr float kReferenceShare = 0.65f;
  // The current build's centre across and top edge, in board units.
  float _boardX = 0;
  float _boardTop = 200;
  // The window size the board was last laid out for.
  engine::Vec2 _laidOutFor{};
  // Between the bottom row and the banner, in board units.
  static constexpr float kBannerGap = 10;
  float _ypos = 2.0f;
  int _currentColumn = 0;
  int _currentRow = 0;
  int _currentStageNum = 0;
  std::string _currentCategoryName;
  // The photograph on the board, let go of when another one replaces it.
  std::string _pictureName;
  float _divideXsize = 0;
  float _divideYsize = 0;
  engine::Color _unMatchColor{0.85f, 0.85f, 0.85f, 1};
  engine::Color _matchColor{1, 1, 1, 1};

  bool _inputOK = false;
  bool _isSwapping = false;
  bool _isSwapBlock = false;
  bool _isUndoSwapBlock = false;
  bool _allMatchClearCheck = false;
  bool _isGridOK = false;
  engine::ObjectRef<Block> _swappingBlock1;
  engine::ObjectRef<Block> _swappingBlock2;
  engine::ObjectRef<Block> _clickBlock;
  int _swapCount = 0;
  // The keyboard's cell, [column, row].
  int _cursorColumn = 0;
  int _cursorRow = 0;
  int _matchCount = 0;
  int _currentCorrectCount = 0;
  int _currentScore = 0;
  // What this board has earned of the total, and the items spent on it.
  int _boardScore = 0;
  std::array<int, StageInProgress::ItemCount> _itemsSpent{};
  // The board has changed since its record was written.
  bool _progressDirty = false;
  uint64_t _pendingSwapCall = 0;
  HistoryPlayData _playdata;
};

template <class T>
void Board::Shuffle(std::vector<T>& list) {
  engine::Random& random = engine::Engine::Current().GetRandom();
  size_t n = list.size();
  while (n > 1) {
    size_t k = random.Below(static_cast<uint32_t>(n));
    --n;
    std::swap(list[k], list[n]);
  }
}
