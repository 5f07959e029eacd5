// What a finished stage records and shows: the result and stars on the
// record and the stage list's cell, the stages it opens, the clear message
// and animation, the clear by video, the review prompt's counter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "puzzle/Board.h"
#include "records/GameDefine.h"
#include "records/RegionClearStageData.h"
#include "stagelist/StageCell.h"
#include "stagelist/StageView.h"
#include "tests/support/GameFixture.h"

namespace {

// NorthAmerica's fifth stage is its first ad stage; it has twelve.
constexpr const char* kRegion = "NorthAmerica";
constexpr int kAdStage = 5, kLastStage = 12;

class StageClearTest : public testing_support::GameFixture {
 protected:
  StageView& List() { return *GetScene().FindObjectOfType<StageView>(true); }
  int StoredMisses(int stage) { return RegionClearStageData::GetCategoryStageCorrectData(kRegion, stage); }
  int State(int stage) { return RegionClearStageData::GetRegionStageState(kRegion, stage); }

  // Plays a stage (1-based), opened first when it is not, to its end with this many misses.
  void ClearWith(int stage, int misses) {
    if (State(stage) == static_cast<int>(StageCellState::LOCK))
      RegionClearStageData::SetRegionStageOpen(kRegion, stage);
    PlayStage(kRegion, stage);
    GetBoard().CurrentCorrectCount(misses);
    GetBoard().StageClear();
    Frames(1);
  }
};

TEST_F(StageClearTest, TheResultGivesTheStarsTheMessageAndTheTrigger) {
  const struct {
    int misses, stars;
    const char* trigger;
  } cases[] = {{0, 3, "StageClear3"}, {1, 2, "StageClear2"}, {2, 1, "StageClear1"}, {4, 1, "StageClear1"}};
  int stage = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.misses);
    ClearWith(stage, c.misses);
    Board& board = GetBoard();
    EXPECT_EQ(State(stage), static_cast<int>(StageCellState::CLEAR));
    EXPECT_EQ(StoredMisses(stage), c.misses);
    EXPECT_EQ(List().Cell(stage - 1).State(), static_cast<int>(StageCellState::CLEAR));
    EXPECT_EQ(List().Cell(stage - 1).StarCount(), c.stars);
    EXPECT_EQ(board.sAnimator->CurrentState(), c.trigger);
    EXPECT_EQ(board.sClearMessage->Sprite(), board.sClearMessages[static_cast<size_t>(3 - c.stars)]);
    EXPECT_FALSE(board.Enabled());
    ++stage;
  }
  EXPECT_EQ(GameDefine::TotalPlayStageCount, 4);
}

TEST_F(StageClearTest, AReplayOnlyEverLowersTheStoredResult) {
  ClearWith(1, 4);
  ClearWith(1, 1);
  EXPECT_EQ(StoredMisses(1), 1);
  EXPECT_EQ(List().Cell(0).StarCount(), 2);
  ClearWith(1, 3);
  EXPECT_EQ(StoredMisses(1), 1);
  EXPECT_EQ(List().Cell(0).StarCount(), 2);
}

TEST_F(StageClearTest, AFirstClearOpensTheLockedStagesAfterIt) {
  using S = StageCellState;
  // The stage before the ad stage opens the ad stage and the one behind it.
  ClearWith(kAdStage - 1, 0);
  EXPECT_EQ(State(kAdStage), static_cast<int>(S::ADUNLOCK));
  EXPECT_EQ(State(kAdStage + 1), static_cast<int>(S::UNLOCK));
  EXPECT_EQ(List().Cell(kAdStage - 1).State(), static_cast<int>(S::ADUNLOCK));
  EXPECT_EQ(List().Cell(kAdStage).State(), static_cast<int>(S::UNLOCK));
  EXPECT_EQ(State(kAdStage + 2), static_cast<int>(S::LOCK));

  // Stage 6 reached past the ad stage and cleared keeps its state and result
  // when the ad stage is cleared after it.
  ClearWith(kAdStage + 1, 2);
  ClearWith(kAdStage, 0);
  EXPECT_EQ(State(kAdStage + 1), static_cast<int>(S::CLEAR));
  EXPECT_EQ(StoredMisses(kAdStage + 1), 2);

  // The last stage opens nothing: there is nothing after it.
  ClearWith(kLastStage, 0);
  EXPECT_EQ(State(kLastStage), static_cast<int>(S::CLEAR));
}

TEST_F(StageClearTest, AClearByVideoStoresFiveMissesAndLeavesTheBoardPlaying) {
  PlayStage(kRegion, 1);
  GetBoard().ClearCurrentStage();
  EXPECT_EQ(StoredMisses(1), 5);
  EXPECT_EQ(List().Cell(0).StarCount(), 1);
  EXPECT_EQ(State(2), static_cast<int>(StageCellState::UNLOCK));
  EXPECT_TRUE(GetBoard().Enabled());
  EXPECT_EQ(GetBoard().sAnimator->CurrentState(), "StageIdle");
  EXPECT_EQ(GameDefine::TotalPlayStageCount, 1);
}

TEST_F(StageClearTest, TheReviewPromptOpensAtTheFifthClearAndEverySeventhAfter) {
  const struct {
    int count, stored;
    bool opens;
  } cases[] = {{1, 2, false}, {5, 6, true}, {6, 7, false}, {12, 13, true}, {19, 20, true}, {0, 0, false}};
  engine::GameObject* review = Find("PopUpCanvas/ReviewPopUp");
  ASSERT_NE(review, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    review->SetActive(false);
    GameDefine::OPENREVIEW(c.count);
    GetBoard().OpenReviewPopUp();
    EXPECT_EQ(GameDefine::OpenReviewCount, c.stored);
    EXPECT_EQ(review->ActiveSelf(), c.opens);
  }
}

TEST_F(StageClearTest, NextOnTheLastStageDoesNothingAndReplayBuildsTheSameStage) {
  PlayStage(kRegion, kLastStage);
  GetBoard().PlayNext();
  EXPECT_EQ(GetBoard().CurrentStageNum(), kLastStage - 1);
  GetBoard().SwapCount(3);
  GetBoard().RePlay();
  EXPECT_EQ(GetBoard().CurrentStageNum(), kLastStage - 1);
  EXPECT_EQ(GetBoard().SwapCount(), 0);
}

}  // namespace
