// The monkey: thousands of frames of random taps, drags, pinches, wheel
// turns and back keys over whatever screens and pop-ups the game has, from
// a fixed seed, on the null backends. Nothing may crash (nor, in the
// sanitizer build, touch memory it must not), the stored data must load
// afterwards, and the game must never end where no input reaches anything:
// after the monkey, what a player would do (the pop-ups' own buttons, the
// back key, a region on the map, the first stage of its list) leads to a
// board that plays an exchange.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/DesktopPointer.h"
#include "engine/device/Platform.h"
#include "engine/input/Camera.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "puzzle/Block.h"
#include "puzzle/Board.h"
#include "scene/GameScene.h"
#include "shell/DifficultyChoicePopUp.h"
#include "shell/DifficultyModeSelectPopUp.h"
#include "shell/ExitPopUp.h"
#include "shell/OptionPopUp.h"
#include "shell/PausePopUp.h"
#include "shell/ReviewPopUp.h"
#include "shell/TutorialPopUp.h"
#include "stagelist/StageCell.h"
#include "stagelist/StageView.h"
#include "tests/support/MapFixture.h"
#include "worldmap/CategoryView.h"
#include "worldmap/EarthMapControl.h"
#include "worldmap/MapRegion.h"

namespace {

constexpr int kMonkeyFrames = 20000;
// A touch screen's pinch, on fingers of its own beside the mouse's and the wheel's.
constexpr int kPinchA = 3, kPinchB = 4;

class MonkeyTest : public testing_support::MapFixture, public testing::WithParamInterface<uint32_t> {
 public:
  void SetUp() override {
    MapFixture::SetUp();
    Frames(2);
    rng_.seed(GetParam());
  }

  std::vector<engine::Button*> ActiveButtons() {
    std::vector<engine::Button*> out;
    for (engine::Button* b : GetScene().FindObjectsOfType<engine::Button>())
      if (b->IsActiveAndEnabled() && b->Interactable() && b->GetGameObject().GetComponent<engine::RectTransform>())
        out.push_back(b);
    return out;
  }
  std::string ActiveButtonNames() {
    std::string names;
    for (engine::Button* b : ActiveButtons()) names += b->GetGameObject().Name() + " ";
    return names;
  }

  engine::Vec2 Screen() { return GetEngine().GetPlatform().ScreenSize(); }
  engine::Vec2 AnyPoint() {
    std::uniform_real_distribution<float> x(0, Screen().x), y(0, Screen().y);
    return {x(rng_), y(rng_)};
  }
  engine::Vec2 Near(engine::Vec2 p, float reach) {
    std::uniform_real_distribution<float> d(-reach, reach);
    return {p.x + d(rng_), p.y + d(rng_)};
  }
  // Where a tap goes: mostly onto something that takes it, a button, a
  // region's marker or a block, so that the monkey gets past the first screen.
  engine::Vec2 Target() {
    int pick = std::uniform_int_distribution<int>(0, 9)(rng_);
    auto buttons = ActiveButtons();
    if (pick < 4 && !buttons.empty())
      return buttons[rng_() % buttons.size()]
          ->GetGameObject()
          .GetComponent<engine::RectTransform>()
          ->ScreenRect()
          .Center();
    if (pick < 6 && View().IsShow() && !View().RegionCells().empty())
      return MarkerOnScreen(View().RegionCells()[rng_() % View().RegionCells().size()]->RegionName());
    Board& board = GetBoard();
    if (pick < 8 && board.GetGameObject().ActiveInHierarchy() && board.ColumnCount() > 0) {
      Block* block =
          board.BlockAt(int(rng_() % unsigned(board.ColumnCount())), int(rng_() % unsigned(board.RowCount())));
      if (block) {
        engine::Vec3 p = GetEngine().MainCamera().WorldToScreenPoint(block->GetTransform().Position());
        return {p.x, p.y};
      }
    }
    return AnyPoint();
  }

  // One frame of the monkey: goes on with a drag or a pinch under way, or
  // now and then starts something new.
  void MonkeyFrame() {
    engine::Input& input = GetEngine().GetInput();
    if (dragFrames_ > 0) {
      dragAt_ = Near(dragAt_, 40);
      if (--dragFrames_ > 0) {
        input.InjectMove(0, dragAt_);
      } else {
        input.InjectUp(0, dragAt_);
      }
    } else if (pinchFrames_ > 0) {
      float spread = float(pinchDirection_) * float(30 - pinchFrames_) * 6;
      engine::Vec2 a{pinchAt_.x - 60 - spread, pinchAt_.y}, b{pinchAt_.x + 60 + spread, pinchAt_.y};
      if (--pinchFrames_ > 0) {
        input.InjectMove(kPinchA, a);
        input.InjectMove(kPinchB, b);
      } else {
        input.InjectUp(kPinchA, a);
        input.InjectUp(kPinchB, b);
      }
    } else if (tapUp_) {
      input.InjectUp(0, *tapUp_);
      tapUp_.reset();
    } else if (nextTap_) {
      tapUp_ = nextTap_;
      nextTap_.reset();
      input.InjectDown(0, *tapUp_);
    } else if (std::uniform_int_distribution<int>(0, 3)(rng_) == 0) {
      switch (std::uniform_int_distribution<int>(0, 19)(rng_)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
          tapUp_ = Target();
          input.InjectDown(0, *tapUp_);
          break;
        case 9:
        case 10:
          // Now and then a good move, so that stages get cleared and what
          // follows a clear is reached too.
          if (auto move = PlacingMove()) {
            tapUp_ = move->first;
            nextTap_ = move->second;
            input.InjectDown(0, *tapUp_);
          }
          break;
        case 11:
        case 12:
        case 13:
          dragAt_ = Target();
          dragFrames_ = std::uniform_int_distribution<int>(2, 40)(rng_);
          input.InjectDown(0, dragAt_);
          break;
        case 14:
        case 15:
          pinchAt_ = AnyPoint();
          pinchFrames_ = 30;
          pinchDirection_ = rng_() % 2 ? 1 : -1;
          input.InjectDown(kPinchA, {pinchAt_.x - 60, pinchAt_.y});
          input.InjectDown(kPinchB, {pinchAt_.x + 60, pinchAt_.y});
          break;
        case 16: wheel_.Wheel(AnyPoint(), rng_() % 2 ? 1.0f : -1.0f); break;
        default: input.InjectBackKey(); break;
      }
    }
    wheel_.Update(input);
    Frames(1);
  }

  // Two taps that bring a block home: the block, then the one in its home.
  std::optional<std::pair<engine::Vec2, engine::Vec2>> PlacingMove() {
    Board& board = GetBoard();
    if (!board.GetGameObject().ActiveInHierarchy()) return std::nullopt;
    auto screen = [&](Block* block) {
      engine::Vec3 p = GetEngine().MainCamera().WorldToScreenPoint(block->GetTransform().Position());
      return engine::Vec2{p.x, p.y};
    };
    for (int i = 0; i < board.ColumnCount(); ++i)
      for (int j = 0; j < board.RowCount(); ++j) {
        Block* block = board.BlockAt(i, j);
        if (!block || block->IsPositionMatch()) continue;
        Block* occupant = board.BlockAt(block->InitColumn(), block->InitRow());
        if (occupant && occupant != block) return std::make_pair(screen(block), screen(occupant));
      }
    return std::nullopt;
  }

  void ReleaseEverything() {
    engine::Input& input = GetEngine().GetInput();
    if (input.FindTouch(0)) input.InjectUp(0, dragAt_);
    if (input.FindTouch(kPinchA)) input.InjectUp(kPinchA, pinchAt_);
    if (input.FindTouch(kPinchB)) input.InjectUp(kPinchB, pinchAt_);
    // The wheel's pinch lifts its fingers a few frames after its last notch.
    for (int frame = 0; frame < 60 && wheel_.Pinching(); ++frame) {
      wheel_.Update(input);
      Frames(1);
    }
    dragFrames_ = pinchFrames_ = 0;
    tapUp_.reset();
    nextTap_.reset();
    Step(2.0);
  }

  // The board plays, and no pop-up or panel lies over its blocks.
  bool BoardTakesInput() {
    Board& board = GetBoard();
    if (!board.GetGameObject().ActiveInHierarchy() || !board.IsActiveAndEnabled() || !board.InputOK() ||
        board.IsSwapping() || board.ColumnCount() <= 0 || board.IsAllMatch())
      return false;
    for (int i = 0; i < board.ColumnCount(); ++i)
      for (int j = 0; j < board.RowCount(); ++j) {
        engine::Vec3 p = GetEngine().MainCamera().WorldToScreenPoint(board.BlockAt(i, j)->GetTransform().Position());
        if (!GetEngine().Events().RaycastAll({p.x, p.y}).empty()) return false;
      }
    return true;
  }

  void TapButton(engine::Button* button) {
    engine::Vec2 centre = button->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect().Center();
    GetEngine().GetInput().InjectDown(0, centre);
    Frames(1);
    GetEngine().GetInput().InjectUp(0, centre);
    Step(2.0);
  }
  // A button a tap at its centre reaches: not covered, not scrolled away.
  bool Reachable(engine::Button* button) {
    engine::Vec2 centre = button->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect().Center();
    auto hits = GetEngine().Events().RaycastAll(centre);
    for (engine::GameObject* o = hits.empty() ? nullptr : hits.front().gameObject; o; o = o->Parent())
      if (o == &button->GetGameObject()) return true;
    return false;
  }
  engine::Button* ActiveButton(const std::vector<std::string>& names) {
    for (const std::string& name : names)
      for (engine::Button* b : ActiveButtons())
        if (b->GetGameObject().Name() == name && Reachable(b)) return b;
    return nullptr;
  }

  // What a player does to get back to a board: closes what is open (the
  // pop-ups' own buttons, else the back key), goes into a region from the
  // map and into its first stage from the stage list.
  void FindTheWayBack() {
    for (int round = 0; round < 30 && !BoardTakesInput(); ++round) {
      auto* list = GetScene().FindObjectOfType<StageView>(true);
      auto* choice = GetScene().FindObjectOfType<DifficultyChoicePopUp>(true);
      if (engine::Button* close = ActiveButton(
              {"AdClose", "OkButton", "CloseButton", "CornerCloseButton", "NoButton", "LaterButton", "CancelButton"})) {
        TapButton(close);
      } else if (engine::Button* yes = ActiveButton({"YesButton"}); yes && choice && choice->IsActiveAndEnabled()) {
        TapButton(yes);
      } else if (list && list->GetGameObject().ActiveInHierarchy() && ActiveButton({"PrevButton"}) &&
                 !GetBoard().GetGameObject().ActiveInHierarchy()) {
        // An empty album has no stage to go into: back to the map.
        if (list->StageCells().empty())
          TapButton(ActiveButton({"PrevButton"}));
        else
          TapButton(list->Cell(0).GetGameObject().GetComponent<engine::Button>());
      } else if (View().IsShow() && !View().objAllClear->ActiveSelf() && !Control().TravelOkPopUp()->ActiveSelf()) {
        EnterRegion("France");
      } else {
        GetEngine().GetInput().InjectBackKey();
        Step(1.5);
      }
    }
  }

  template <class T>
  void Opened(const char* name, std::set<std::string>& seen) {
    T* popUp = GetScene().FindObjectOfType<T>(true);
    if (popUp && popUp->IsActiveAndEnabled()) seen.insert(name);
  }

  std::mt19937 rng_;
  engine::DesktopPointer wheel_;
  std::optional<engine::Vec2> tapUp_, nextTap_;
  engine::Vec2 dragAt_, pinchAt_;
  int dragFrames_ = 0, pinchFrames_ = 0, pinchDirection_ = 1;
};

}  // namespace

TEST_P(MonkeyTest, RandomInputNeverCrashesLosesDataOrLeavesTheGameDeaf) {
  engine::Log::SetEcho(false);
  std::set<std::string> seen;
  for (int frame = 0; frame < kMonkeyFrames; ++frame) {
    MonkeyFrame();
    Opened<StageView>("stage list", seen);
    if (GetBoard().GetGameObject().ActiveInHierarchy() && GetBoard().ColumnCount() > 0) seen.insert("board");
    Opened<PausePopUp>("pause", seen);
    Opened<OptionPopUp>("option", seen);
    Opened<ExitPopUp>("exit", seen);
    Opened<TutorialPopUp>("tutorial", seen);
    Opened<ReviewPopUp>("review", seen);
    Opened<DifficultyChoicePopUp>("difficulty", seen);
    Opened<DifficultyModeSelectPopUp>("mode", seen);
  }
  // The monkey got about: into a stage list, onto a board, and into the
  // pop-ups the map and the game screen open.
  EXPECT_TRUE(seen.contains("stage list") && seen.contains("board") && seen.contains("pause") &&
              seen.contains("option") && seen.contains("exit"))
      << testing::PrintToString(seen);
  ReleaseEverything();
  engine::Log::SetEcho(true);
  ASSERT_EQ(GetEngine().GetInput().TouchCount(), 0) << "a finger the monkey put down is still down";

  // The stored data loads as the game holds it, and nothing was kept aside.
  ASSERT_TRUE(GetEngine().Prefs().Save());
  engine::PlayerPrefs reloaded(DataDir() / "prefs.json");
  std::vector<std::string> held, loaded;
  GetEngine().Prefs().ForEach([&](const std::string& key, const auto&) { held.push_back(key); });
  reloaded.ForEach([&](const std::string& key, const auto&) { loaded.push_back(key); });
  EXPECT_EQ(loaded, held);
  for (const auto& entry : std::filesystem::directory_iterator(DataDir()))
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();

  FindTheWayBack();
  ASSERT_TRUE(BoardTakesInput()) << "no way back to the board; buttons: " << ActiveButtonNames();
  // A block the monkey left selected stays selected, as a player sees it:
  // the exchange starts from it.
  Board& board = GetBoard();
  Block* first = board.SwappingBlock1();
  Block* second = nullptr;
  for (int i = 0; i < board.ColumnCount() && !second; ++i)
    for (int j = 0; j < board.RowCount() && !second; ++j) {
      Block* block = board.BlockAt(i, j);
      if (!block || block->IsPositionMatch() || block == first) continue;
      (first ? second : first) = block;
    }
  ASSERT_TRUE(first && second);
  const int swaps = board.SwapCount();
  if (first != board.SwappingBlock1()) {
    TapWorld(first->GetTransform().Position());
    Frames(2);
  }
  TapWorld(second->GetTransform().Position());
  Frames(2);
  Step(0.8);
  EXPECT_EQ(board.SwapCount(), swaps + 1) << "the exchange did not happen";
}

// Each seed that once found a fault stays here as a case.
INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, testing::Values(20261224u));
