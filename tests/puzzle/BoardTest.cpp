#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/Platform.h"
#include "engine/input/Camera.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Texture.h"
#include "engine/sdk/SdkServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "puzzle/Board.h"
#include "puzzle/MiniBlock.h"
#include "puzzle/MiniBoard.h"
#include "puzzle/PictureBoard.h"
#include "records/GameDefine.h"
#include "records/RegionClearStageData.h"
#include "shell/ViewController.h"
#include "tests/support/GameFixture.h"
#include "worldmap/MapRegion.h"

using namespace engine;

namespace {

// France: stage 1 is 3 x 3, stage 10 is 6 x 6 without preset blocks.
constexpr const char* kRegion = "France";
constexpr int kNoPresetStage = 9;  // 0-based
const std::string kSuccess = "sounds/02_swap_success";
const std::string kFail = "sounds/03_swap_fail";
const std::string kClick = "sounds/00_button_click";
const std::string kTap = "sounds/01_block_tap";

class BoardTest : public testing_support::GameFixture {
 public:
  // Builds a board of this grid whose stage asks for this many preset blocks.
  void Build(int down, int across, int preset, int stage = kNoPresetStage) {
    RegionClearStageData::GetCategoryStageTotalCount(kRegion);  // makes the region's record
    RegionClearStageData::GetRegionSaveData(kRegion).StagePlayDatas()[static_cast<size_t>(stage)].ExceptBlockCount(
        preset);
    // The board shows with the game screen; here it is played on its own,
    // with the map screen out of the way of the taps.
    GetScene().FindObjectOfType<ViewController>()->ShowCategoryView(false);
    GetBoard().GetGameObject().SetActive(true);
    ASSERT_TRUE(GetBoard().MakeBoard(down, across, kRegion, stage));
    Frames(1);
  }

  int HomeCount() {
    int n = 0;
    for (Block* block : Blocks()) n += block->IsPositionMatch();
    return n;
  }
  void TapBlock(Block* block) {
    TapWorld(block->GetTransform().Position());
    Frames(2);
  }
  // A block away from home, and the one standing in its home.
  std::pair<Block*, Block*> OneHomePair() {
    for (Block* a : Blocks()) {
      if (a->IsPositionMatch()) continue;
      Block* occupant = GetBoard().BlockAt(a->InitColumn(), a->InitRow());
      if (!(occupant->InitColumn() == a->CurrentColumn() && occupant->InitRow() == a->CurrentRow()))
        return {a, occupant};
    }
    return {nullptr, nullptr};
  }
  // The analytics events written so far, as "service event {params}".
  std::vector<std::string> AnalyticsEvents() {
    std::vector<std::string> events;
    for (const Json& line : AnalyticsLines())
      events.push_back(line["service"].get<std::string>() + " " + line["event"].get<std::string>() + " " +
                       line["params"].dump());
    return events;
  }
  // Two taps and the time for the delayed exchange and both slides.
  void Exchange(Block* a, Block* b) {
    TapBlock(a);
    TapBlock(b);
    Step(0.8);
  }
};

}  // namespace

TEST_F(BoardTest, DealsEveryCellOnceWithTheCappedPresetsHome) {
  struct Case {
    int down, across, preset, minHome, maxHome;
  };
  // At most one block beyond the presets can start home: the last one dealt.
  const Case cases[] = {
      {3, 3, 2, 2, 3},     // a gentle 3 x 3 stage
      {4, 4, 20, 11, 12},  // capped at floor(16 x 0.7) = 11
      {3, 3, -1, 0, 1},    // a negative count gives no presets
      {1, 2, 0, 0, 0},     // two blocks are always dealt into each other's home
  };
  for (const Case& c : cases) {
    for (int round = 0; round < 5; ++round) {
      SCOPED_TRACE(testing::Message() << c.down << "x" << c.across << " preset " << c.preset << " round " << round);
      Build(c.down, c.across, c.preset);
      std::set<int> indices;
      for (Block* block : Blocks()) {
        ASSERT_NE(block, nullptr);
        indices.insert(block->Index());
        EXPECT_EQ(block->GetGameObject().Name(),
                  "Block[" + std::to_string(block->InitColumn()) + "," + std::to_string(block->InitRow()) + "]");
        EXPECT_EQ(GetBoard().BlockAt(block->CurrentColumn(), block->CurrentRow()), block);
        // Placed blocks look placed: full colour, no outline; the others dimmed and outlined.
        EXPECT_EQ(block->IsEdgeShown(), !block->IsPositionMatch());
        EXPECT_EQ(block->GetPictureRenderer()->Color().r, block->IsPositionMatch() ? 1.0f : 0.85f);
      }
      EXPECT_EQ(indices.size(), static_cast<size_t>(c.down * c.across));
      EXPECT_GE(HomeCount(), c.minHome);
      EXPECT_LE(HomeCount(), c.maxHome);
    }
  }
  // The blocks of the earlier builds are gone.
  Frames(1);
  EXPECT_EQ(GetBoard().GetGameObject().ChildCount(), 2u);
}

TEST_F(BoardTest, GeometryFollowsThePhotographAndTheGrid) {
  struct Case {
    int width, height, down, across;
    float blockWidth, blockHeight, bottom;
  };
  const Case cases[] = {
      {1000, 750, 3, 4, 145, 145, -235},  // v = 0.58
      {1080, 810, 3, 4, 145, 145, -235},  // the shipped landscape size
      // A portrait photograph 580 across would end at y = -573, under the
      // banner of a 9:16 screen (its top at -540): drawn smaller, it ends 10 above it.
      {810, 1080, 4, 3, 182.5f, 182.5f, -530},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    GetEngine().GetResources().AddSprite("Pictures/France/France_010",
                                         Sprite::Whole(Texture::Solid("test", c.width, c.height, 0x808080ff)));
    Build(c.down, c.across, 0);
    Board& board = GetBoard();
    EXPECT_NEAR(board.DivideXsize(), c.blockWidth, 1e-3);
    EXPECT_NEAR(board.DivideYsize(), c.blockHeight, 1e-3);
    for (Block* block : Blocks()) {
      Vec3 centre = board.CellCentre(block->CurrentColumn(), block->CurrentRow());
      Vec3 at = block->GetTransform().Position();
      EXPECT_NEAR(at.x, centre.x, 1e-4);
      EXPECT_NEAR(at.y, centre.y, 1e-4);
      EXPECT_NEAR(at.z, 1, 1e-6);
      EXPECT_NEAR(block->GetSpriteMaskScale().x, c.blockWidth / 100, 1e-4);
    }
    // The board is centred across (from -290 to 290 board units at its full
    // width) and hangs from y = 200.
    Vec3 lastCell = board.CellCentre(c.down - 1, c.across - 1);
    EXPECT_NEAR(lastCell.x * 100 + c.blockWidth / 2, c.across * c.blockWidth / 2, 1e-2);
    EXPECT_NEAR(lastCell.y * 100 - c.blockHeight / 2, c.bottom, 1e-2);
  }
}

TEST_F(BoardTest, AnyTwoBlocksExchangeAndAMissCountsOne) {
  Build(3, 3, 0);
  auto [a, b] = MissPair();
  ASSERT_NE(a, nullptr);
  int aColumn = a->CurrentColumn(), aRow = a->CurrentRow();
  int bColumn = b->CurrentColumn(), bRow = b->CurrentRow();
  Exchange(a, b);
  EXPECT_EQ(a->CurrentColumn(), bColumn);
  EXPECT_EQ(a->CurrentRow(), bRow);
  EXPECT_EQ(b->CurrentColumn(), aColumn);
  EXPECT_EQ(GetBoard().BlockAt(aColumn, aRow), b);
  EXPECT_EQ(GetBoard().SwapCount(), 1);
  EXPECT_EQ(GetBoard().CurrentCorrectCount(), 1);
  EXPECT_EQ(PlayCount(kFail), 1u);
  EXPECT_EQ(PlayCount(kSuccess), 0u);
  EXPECT_TRUE(Find("MissMatchEffect") != nullptr);
  EXPECT_EQ(GameDefine::TotalScore, 0);
  // The effect plays once and puts itself away.
  Step(1.0);
  EXPECT_EQ(Find("MissMatchEffect"), nullptr);
}

TEST_F(BoardTest, ADoubleMatchScoresTwentyWithOneSuccessSound) {
  Build(1, 2, 0);
  Block* left = GetBoard().BlockAt(0, 0);
  Block* right = GetBoard().BlockAt(0, 1);
  Exchange(left, right);
  EXPECT_EQ(GameDefine::TotalScore, 20);
  EXPECT_EQ(PlayCount(kSuccess), 1u);
  EXPECT_EQ(GetBoard().CurrentCorrectCount(), 0);
  EXPECT_TRUE(left->IsPositionMatch() && right->IsPositionMatch());
  EXPECT_FALSE(left->IsEdgeShown());
}

TEST_F(BoardTest, APlacedBlockOnlyFlashesAndSelectionToggles) {
  Build(3, 3, 4, 0);
  Block* placed = nullptr;
  std::vector<Block*> movable;
  for (Block* block : Blocks()) (block->IsPositionMatch() ? placed : movable.emplace_back(block)) = block;
  ASSERT_NE(placed, nullptr);
  ASSERT_GE(movable.size(), 2u);

  TapBlock(movable[0]);
  EXPECT_EQ(GetBoard().SwappingBlock1(), movable[0]);
  TapBlock(placed);
  // The flash plays and the selection stays as it was.
  EXPECT_TRUE(GetScene().Find(placed->GetGameObject().Path() + "/MatchSelect") &&
              GetScene().Find(placed->GetGameObject().Path() + "/MatchSelect")->ActiveSelf());
  EXPECT_EQ(GetBoard().SwappingBlock1(), movable[0]);
  EXPECT_EQ(GetBoard().SwappingBlock2(), nullptr);
  EXPECT_EQ(PlayCount(kTap), 2u);
  Step(0.3);
  EXPECT_FALSE(GetScene().Find(placed->GetGameObject().Path() + "/MatchSelect")->ActiveSelf());

  // The selected block tapped again is let go; the next tap selects afresh.
  TapBlock(movable[0]);
  EXPECT_EQ(GetBoard().SwappingBlock1(), nullptr);
  EXPECT_FALSE(movable[0]->IsSelected());
  TapBlock(movable[1]);
  EXPECT_EQ(GetBoard().SwappingBlock1(), movable[1]);
  EXPECT_TRUE(movable[1]->IsSelected());
}

TEST_F(BoardTest, TapsWaitWhileAnExchangeIsPendingButNotWhileBlocksSlide) {
  Build(3, 3, 0);
  auto [a, b] = MissPair();
  ASSERT_NE(a, nullptr);
  std::vector<Block*> others;
  for (Block* block : Blocks())
    if (block != a && block != b && !block->IsPositionMatch()) others.push_back(block);
  ASSERT_GE(others.size(), 1u);
  // The one farthest from the way the two slide, so that no sliding block
  // passes over it when it is tapped.
  Vec2 pa = a->GetTransform().Position().XY(), pb = b->GetTransform().Position().XY();
  auto awayFromSlide = [&](Block* block) {
    Vec2 p = block->GetTransform().Position().XY(), ab = pb - pa;
    float t = std::clamp(((p - pa).x * ab.x + (p - pa).y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
    return (p - (pa + ab * t)).Length();
  };
  std::stable_sort(others.begin(), others.end(),
                   [&](Block* x, Block* y) { return awayFromSlide(x) > awayFromSlide(y); });

  TapBlock(a);
  TapBlock(b);
  ASSERT_TRUE(GetBoard().IsSwapping());
  TapBlock(others[0]);  // pending: ignored
  EXPECT_FALSE(others[0]->IsSelected());
  Step(0.3);  // the exchange starts; the blocks slide for 0.3 s
  ASSERT_FALSE(GetBoard().IsSwapping());
  ASSERT_EQ(a->GetBlockState(), Block::ANIMATING);
  TapBlock(others[0]);  // sliding: accepted
  EXPECT_EQ(GetBoard().SwappingBlock1(), others[0]);
}

// Where two sliding blocks overlap, a tap takes the one drawn on top, and
// only that one: picking both would swap them back as a miss never made.
TEST_F(BoardTest, ATapWhereSlidingBlocksOverlapSelectsOnlyTheOneOnTop) {
  Build(3, 3, 0);
  auto [a, b] = MissPair();
  ASSERT_NE(a, nullptr);
  TapBlock(a);
  TapBlock(b);
  Step(0.3);  // the exchange starts
  // Both slide towards each other's cell and meet half way.
  Vec3 start = a->GetTransform().Position();
  while ((a->GetTransform().Position() - start).Length() < (b->GetTransform().Position() - start).Length()) Frames(1);
  ASSERT_EQ(a->GetBlockState(), Block::ANIMATING);
  Vec3 meet = (a->GetTransform().Position() + b->GetTransform().Position()) * 0.5f;
  TapWorld(meet);
  Frames(2);
  EXPECT_NE(a->IsSelected(), b->IsSelected());
  EXPECT_FALSE(GetBoard().IsSwapping());
  Block* top = a->GetPictureRenderer()->SortingOrder() >= b->GetPictureRenderer()->SortingOrder() ? a : b;
  EXPECT_EQ(GetBoard().SwappingBlock1(), top);
  Step(1.0);
  EXPECT_EQ(GetBoard().SwapCount(), 1);
  EXPECT_EQ(GetBoard().CurrentCorrectCount(), 1);
}

// Held, the reference picture is shown large above every board block, even
// a sliding one; let go, it goes back where the board put it.
TEST_F(BoardTest, TheHeldReferencePictureDrawsOnTopAndReturnsWhereTheBoardPutIt) {
  Build(3, 3, 0);
  auto* picture = GetScene().FindObjectOfType<PictureBoard>(true);
  ASSERT_NE(picture, nullptr);
  Transform& holder = picture->GetTransform();
  const Vec3 position = holder.Position(), scale = holder.LocalScale();
  EXPECT_NEAR(position.y, 3.3f, 1e-5);
  EXPECT_NEAR(scale.x, 0.9f, 1e-6);
  Blocks().front()->StartSwapAnimation();
  auto minis = picture->GetGameObject().GetComponentsInChildren<MiniBlock>();
  ASSERT_FALSE(minis.empty());

  Vec3 screen = GetEngine().MainCamera().WorldToScreenPoint(minis.front()->GetTransform().Position());
  GetEngine().GetInput().InjectDown(0, {screen.x, screen.y});
  Frames(1);
  ASSERT_TRUE(picture->IsEnlarged());
  for (MiniBlock* mini : minis)
    for (Block* block : Blocks())
      EXPECT_GT(mini->GetPictureRenderer()->SortingOrder(), block->GetPictureRenderer()->SortingOrder());

  GetEngine().GetInput().InjectUp(0, {screen.x, screen.y});
  Frames(1);
  EXPECT_FALSE(picture->IsEnlarged());
  EXPECT_EQ(holder.Position(), position);
  EXPECT_EQ(holder.LocalScale(), scale);
  for (MiniBlock* mini : minis) EXPECT_EQ(mini->GetPictureRenderer()->SortingOrder(), mini->Index());
}

// A session of many stages keeps only the photograph on the board: the one
// before is freed, with its grey copy, once its blocks are gone; building
// the same stage again reads nothing again.
TEST_F(BoardTest, ThePreviousBoardsPhotographIsFreedWithItsBlocks) {
  RegionClearStageData::GetCategoryStageTotalCount(kRegion);
  Resources& resources = GetEngine().GetResources();
  std::weak_ptr<Texture> previous;
  size_t cachedAtFirst = 0;
  for (int stage : {0, 0, 1, 2, 3}) {
    SCOPED_TRACE(stage);
    ASSERT_TRUE(GetBoard().MakeBoard(3, 3, kRegion, stage));
    std::shared_ptr<Texture> shown = GetBoard().BlockAt(0, 0)->GetPictureRenderer()->Sprite()->texture;
    Frames(1);
    // Building the same stage again keeps its photograph; another frees it.
    if (stage == 0 && !previous.expired()) {
      EXPECT_EQ(previous.lock(), shown);
    } else if (stage != 0) {
      EXPECT_TRUE(previous.expired());
    }
    previous = shown;
    if (cachedAtFirst == 0) cachedAtFirst = resources.CachedSpriteCount();
  }
  // One photograph cached at a time, whatever the stages played.
  EXPECT_EQ(resources.CachedSpriteCount(), cachedAtFirst);
}

TEST_F(BoardTest, TheLastExchangeIsJudgedAndClearedInOneFrame) {
  Build(1, 2, 0);
  RegionClearStageData::SetRegionStageOpen(kRegion, kNoPresetStage + 1);
  Board& board = GetBoard();
  TapBlock(board.BlockAt(0, 0));
  TapBlock(board.BlockAt(0, 1));
  // Frame by frame until the slides end, then one more board step.
  ASSERT_TRUE(StepUntil(200, [&] { return board.IsStopAnimationPlayAllBlock() && board.IsSwapBlock(); }));
  EXPECT_TRUE(board.Enabled());
  GetEngine().Frame(kDt);
  EXPECT_FALSE(board.IsSwapBlock());
  EXPECT_FALSE(board.AllMatchClearCheck());
  EXPECT_FALSE(board.InputOK());
  EXPECT_FALSE(board.Enabled());  // the stage clear happened in that same step
  const std::vector<std::string> events = AnalyticsEvents();
  const std::vector<std::string> reported = {R"(custom-events France_0009 {"level":"9"})",
                                             R"(app-events achieved_level {"level":"France_0009"})"};
  ASSERT_GE(events.size(), reported.size());
  EXPECT_EQ(std::vector<std::string>(events.end() - long(reported.size()), events.end()), reported);
  EXPECT_EQ(RegionClearStageData::GetCategoryStageState(kRegion, kNoPresetStage + 1),
            static_cast<int>(StageCellState::CLEAR));
  EXPECT_EQ(RegionClearStageData::GetCategoryStageCorrectData(kRegion, kNoPresetStage + 1), 0);
  EXPECT_EQ(GameDefine::TotalPlayStageCount, 1);
}

TEST_F(BoardTest, UndoTakesBackAMissAndAMatch) {
  Build(3, 3, 0);
  Board& board = GetBoard();
  auto [a, b] = MissPair();
  int aColumn = a->CurrentColumn(), aRow = a->CurrentRow();
  Exchange(a, b);
  ASSERT_EQ(board.CurrentCorrectCount(), 1);
  size_t clicks = PlayCount(kClick), fails = PlayCount(kFail);
  board.UndoPlay();
  Step(0.5);
  EXPECT_EQ(board.BlockAt(aColumn, aRow), a);
  EXPECT_EQ(board.CurrentCorrectCount(), 0);
  EXPECT_EQ(board.SwapCount(), 0);
  EXPECT_EQ(PlayCount(kClick), clicks + 1);
  EXPECT_EQ(PlayCount(kFail), fails);
  EXPECT_FALSE(board.IsUndoSwapBlock());

  auto [away, occupant] = OneHomePair();
  ASSERT_NE(away, nullptr);
  Exchange(away, occupant);
  ASSERT_TRUE(away->IsPositionMatch());
  EXPECT_EQ(GameDefine::TotalScore, 10);
  board.UndoPlay();
  Step(0.5);
  EXPECT_FALSE(away->IsPositionMatch());
  EXPECT_TRUE(away->IsEdgeShown());
  EXPECT_EQ(GameDefine::TotalScore, 10);  // the points stay
  // Nothing left to undo: only the click.
  board.UndoPlay();
  board.UndoPlay();
  EXPECT_EQ(board.SwapCount(), 0);
  EXPECT_EQ(board.GetSavePlayDataCount(), 0);
}

TEST_F(BoardTest, AHintOnTwoBlocksInEachOthersHomeIsADoubleMatch) {
  Build(1, 2, 0);
  Board& board = GetBoard();
  board.IsSwapBlock(true);
  board.AutoMatchBlock();
  board.InitSelectBlock();
  Step(0.5);
  EXPECT_EQ(GameDefine::TotalScore, 20);
  EXPECT_EQ(PlayCount(kSuccess), 1u);
  EXPECT_EQ(board.SwapCount(), 0);  // a hint is not an exchange of the player's
  EXPECT_EQ(board.GetSavePlayDataCount(), 1);
  EXPECT_TRUE(board.IsAllMatch());
}

TEST_F(BoardTest, TheColourWaveRunsDiagonalByDiagonal) {
  Build(2, 2, 0);
  MiniBoard& mini = *GetBoard().sMiniBoard;
  mini.ChangeColorAllBlock();
  struct Probe {
    double at;
    // Scale x of [0,0], [0,1], [1,1] relative to full size, and whether [0,0] is in colour.
    bool topLeftGrowing, secondGrowing, lastGrowing, topLeftColour;
  };
  const float full = mini.BlockAt(0, 0)->GetTransform().LocalScale().x;
  EXPECT_EQ(full, 0.0f);  // all vanish at the press
  Step(0.21);
  EXPECT_GT(mini.BlockAt(0, 0)->GetTransform().LocalScale().x, 0.0f);
  EXPECT_EQ(mini.BlockAt(0, 1)->GetTransform().LocalScale().x, 0.0f);
  Step(0.1);  // 0.31
  EXPECT_GT(mini.BlockAt(0, 1)->GetTransform().LocalScale().x, 0.0f);
  EXPECT_GT(mini.BlockAt(1, 0)->GetTransform().LocalScale().x, 0.0f);
  EXPECT_EQ(mini.BlockAt(1, 1)->GetTransform().LocalScale().x, 0.0f);
  EXPECT_EQ(mini.BlockAt(0, 0)->GetPictureRenderer()->Look(), Texture::Look::Grey);
  Step(0.1);  // 0.41: the first is full grown and in colour
  EXPECT_EQ(mini.BlockAt(0, 0)->GetPictureRenderer()->Look(), Texture::Look::Color);
  EXPECT_GT(mini.BlockAt(1, 1)->GetTransform().LocalScale().x, 0.0f);
  EXPECT_EQ(mini.BlockAt(1, 1)->GetPictureRenderer()->Look(), Texture::Look::Grey);
  Step(0.2);  // 0.61: every cell in colour at its full size
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      EXPECT_EQ(mini.BlockAt(i, j)->GetPictureRenderer()->Look(), Texture::Look::Color);
      EXPECT_NEAR(mini.BlockAt(i, j)->GetTransform().LocalScale().x, 1.0f, 1e-6);
    }
}

TEST_F(BoardTest, AMissingPhotographLeavesTheBoardEmptyAndTheStoreAlone) {
  Build(3, 3, 0);
  std::vector<std::string> before;
  GetEngine().Prefs().ForEach([&](const std::string& key, const auto&) { before.push_back(key); });
  Log::SetEcho(false);
  EXPECT_FALSE(GetBoard().MakeBoard(3, 3, "Atlantis", 0));
  Log::SetEcho(true);
  Frames(1);
  EXPECT_EQ(GetBoard().ColumnCount(), 0);
  EXPECT_FALSE(GetBoard().InputOK());
  EXPECT_EQ(GetBoard().GetGameObject().ChildCount(), 0u);
  std::vector<std::string> after;
  GetEngine().Prefs().ForEach([&](const std::string& key, const auto&) { after.push_back(key); });
  EXPECT_EQ(before, after);
}

TEST_F(BoardTest, AMovingBlockIsDrawnAboveEveryRestingOne) {
  // 36 blocks: a raise of only 30 would put the first blocks under the last.
  Build(6, 6, 0);
  Block* first = nullptr;
  for (Block* block : Blocks())
    if (block->Index() == 0) first = block;
  ASSERT_NE(first, nullptr);
  first->StartSwapAnimation();
  for (Block* block : Blocks()) {
    if (block == first) continue;
    EXPECT_GT(first->GetPictureRenderer()->SortingOrder(), block->GetPictureRenderer()->SortingOrder());
  }
  first->StopSwapAnimation();
  EXPECT_EQ(first->GetPictureRenderer()->SortingOrder(), 0);
}

namespace {

// The window resized between builds, with the banner the map shows.
class BoardLayoutTest : public testing_support::GameFixture {
 public:
  void Configure(EngineOptions& options) override {
    auto platform = std::make_unique<NullPlatform>();
    window = platform.get();
    options.platform = std::move(platform);
  }
  void Resize(Vec2 size) {
    window->SetScreenSize(size);
    Frames(1);
  }
  // Screen pixels (y down) of a UI object.
  Rect ScreenRectOf(const std::string& path) {
    GameObject* object = Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object ? object->GetComponent<RectTransform>()->ScreenRect() : Rect{};
  }
  NullPlatform* window = nullptr;
};

}  // namespace

// Every board lies between the item row and the banner, whatever its
// photograph's shape and the window's: none is cut off or has taps eaten
// by the banner. In a window wider than 4:3 it stands left of the items
// instead, above the banner.
TEST_F(BoardLayoutTest, EveryBoardLiesBetweenTheItemRowAndTheBanner) {
  struct Area {
    Vec2 screen;
    float top = 0, bottom = 0, right = 0;  // screen pixels, y down
  };
  std::vector<Area> areas = {{{450, 800}}, {{720, 1280}}, {{1080, 2400}}, {{1000, 800}}, {{1280, 800}}, {{1920, 1080}}};
  PlayStage("NorthAmerica", 1);
  Step(3.0);  // the item bar is up and the banner has loaded
  ASSERT_NE(Find("AdBanner"), nullptr) << "the banner shows over the game screen";
  for (Area& area : areas) {
    Resize(area.screen);
    const bool beside = GetEngine().MainCamera().Landscape();
    area.right = area.screen.x;
    for (const char* item : {"BottomUI/HintButton", "BottomUI/UndoButton", "BottomUI/GridButton", "ColorButton"}) {
      const Rect rect = ScreenRectOf(std::string("Canvas/GameView/") + item);
      if (beside)
        area.right = std::min(area.right, rect.x);
      else
        area.top = std::max(area.top, rect.Max().y);
    }
    area.bottom = ScreenRectOf("AdBanner").y;
    ASSERT_LT(area.top, area.bottom);
  }

  Camera& camera = GetEngine().MainCamera();
  for (MapRegion* region : GetScene().FindObjectsOfType<MapRegion>(true)) {
    const std::string& name = region->RegionName();
    int stages = RegionClearStageData::GetCategoryStageTotalCount(name);
    for (int stage = 0; stage < stages; ++stage) {
      Vec2 grid = RegionClearStageData::GetRegionStageColumnRowCount(name, stage + 1);
      for (const Area& area : areas) {
        SCOPED_TRACE(testing::Message() << name << " stage " << stage + 1 << " at " << area.screen.x << "x"
                                        << area.screen.y);
        Resize(area.screen);
        ASSERT_TRUE(GetBoard().MakeBoard(static_cast<int>(grid.x), static_cast<int>(grid.y), name, stage));
        for (int i = 0; i < GetBoard().ColumnCount(); ++i)
          for (int j = 0; j < GetBoard().RowCount(); ++j) {
            Block* block = GetBoard().BlockAt(i, j);
            Vec3 centre = GetBoard().CellCentre(i, j), half = block->GetSpriteMaskScale() * 0.5f;
            Vec3 topLeft = camera.WorldToScreenPoint({centre.x - half.x, centre.y + half.y, 0});
            Vec3 bottomRight = camera.WorldToScreenPoint({centre.x + half.x, centre.y - half.y, 0});
            EXPECT_GE(topLeft.y, area.top) << block->GetGameObject().Name();
            EXPECT_LE(bottomRight.y, area.bottom) << block->GetGameObject().Name();
            EXPECT_GE(topLeft.x, 0);
            EXPECT_LE(bottomRight.x, area.right);
          }
      }
    }
  }
}

// A window turned across 4:3 in the middle of a stage: the game screen's
// column moves at once, and the board in play follows it, each block
// (shuffled, so most lie away from home) on its own cell of the new layout,
// clear of every button of the screen and inside the window.
TEST_F(BoardLayoutTest, ABoardInPlayFollowsTheWindowAcrossFourToThree) {
  Resize({1280, 800});
  PlayStage("NorthAmerica", 2);
  Step(1.0);  // the item bar is up
  Camera& camera = GetEngine().MainCamera();
  for (Vec2 window : {Vec2{450, 800}, Vec2{1920, 1080}, Vec2{1000, 800}, Vec2{1280, 800}}) {
    SCOPED_TRACE(testing::Message() << window.x << "x" << window.y);
    Resize(window);
    Frames(1);
    std::vector<std::pair<std::string, Rect>> buttons;
    for (auto* button : Find("Canvas/GameView")->GetComponentsInChildren<engine::Button>())
      buttons.emplace_back(button->GetGameObject().Path(), button->GetComponent<RectTransform>()->ScreenRect());
    for (int i = 0; i < GetBoard().ColumnCount(); ++i)
      for (int j = 0; j < GetBoard().RowCount(); ++j) {
        Block* block = GetBoard().BlockAt(i, j);
        const Vec3 centre = GetBoard().CellCentre(i, j), at = block->GetTransform().Position();
        EXPECT_NEAR(at.x, centre.x, 1e-3) << block->GetGameObject().Name();
        EXPECT_NEAR(at.y, centre.y, 1e-3) << block->GetGameObject().Name();
        const Vec3 half = block->GetSpriteMaskScale() * 0.5f;
        const Vec3 a = camera.WorldToScreenPoint({at.x - half.x, at.y + half.y, 0});
        const Vec3 b = camera.WorldToScreenPoint({at.x + half.x, at.y - half.y, 0});
        const Rect box = Rect::FromMinMax({a.x, a.y}, {b.x, b.y});
        EXPECT_TRUE(box.x >= -1 && box.y >= -1 && box.Max().x <= window.x + 1 && box.Max().y <= window.y + 1)
            << block->GetGameObject().Name();
        for (const auto& [path, rect] : buttons)
          EXPECT_TRUE(Rect::Intersect(box, rect).width < 1 || Rect::Intersect(box, rect).height < 1)
              << block->GetGameObject().Name() << " under " << path;
      }
  }
}

// In a window wider than 4:3 the column beside the board has room under the
// items: the reference picture fills it (a thumbnail squeezed between the
// item buttons there was too small to read), inside the column, clear of the
// items and the banner, whatever the photograph's shape. A phone-shaped
// window keeps it where it always was.
TEST_F(BoardLayoutTest, InAWideWindowTheReferencePictureFillsTheColumnUnderTheItems) {
  Camera& camera = GetEngine().MainCamera();
  auto pictureBox = [&] {
    Rect box{};
    bool first = true;
    for (MiniBlock* block : Find("PictureBoard")->GetComponentsInChildren<MiniBlock>()) {
      const Vec3 at = block->GetTransform().Position(), half = block->GetSpriteMaskScale() * 0.5f;
      const Vec3 a = camera.WorldToScreenPoint({at.x - half.x, at.y + half.y, 0});
      const Vec3 b = camera.WorldToScreenPoint({at.x + half.x, at.y - half.y, 0});
      const Rect r = Rect::FromMinMax({a.x, a.y}, {b.x, b.y});
      box = first ? r
                  : Rect::FromMinMax({std::min(box.x, r.x), std::min(box.y, r.y)},
                                     {std::max(box.Max().x, r.Max().x), std::max(box.Max().y, r.Max().y)});
      first = false;
    }
    return box;
  };
  for (int stage : {1, 2}) {  // a tall photograph, then a wide one
    SCOPED_TRACE(testing::Message() << "stage " << stage);
    Resize({450, 800});
    PlayStage("NorthAmerica", stage);
    Step(3.0);  // the item bar is up and the banner has loaded
    const Rect phone = pictureBox();
    ASSERT_GT(phone.width, 0);
    for (Vec2 window : {Vec2{1280, 800}, Vec2{1920, 1080}, Vec2{1100, 800}}) {
      SCOPED_TRACE(testing::Message() << window.x << "x" << window.y);
      Resize(window);
      Frames(1);
      const Rect column = ScreenRectOf("Canvas/GameView");
      float itemsBottom = 0;
      for (const char* item : {"BottomUI/HintButton", "BottomUI/UndoButton", "BottomUI/GridButton", "ColorButton"})
        itemsBottom = std::max(itemsBottom, ScreenRectOf(std::string("Canvas/GameView/") + item).Max().y);
      const float bannerTop = ScreenRectOf("AdBanner").y;
      const Rect box = pictureBox();
      EXPECT_GE(box.x, column.x - 1);
      EXPECT_LE(box.Max().x, window.x + 1);
      EXPECT_GE(box.y, itemsBottom);
      EXPECT_LE(box.Max().y, bannerTop);
      EXPECT_TRUE(box.width >= 0.6f * column.width || box.height >= 0.6f * (bannerTop - itemsBottom))
          << box.width << " x " << box.height << " px in a column of " << column.width << " x "
          << bannerTop - itemsBottom;
    }
    Resize({450, 800});
    Frames(1);
    const Rect back = pictureBox();
    EXPECT_NEAR(back.x, phone.x, 0.5f);
    EXPECT_NEAR(back.y, phone.y, 0.5f);
    EXPECT_NEAR(back.width, phone.width, 0.5f);
  }
}
