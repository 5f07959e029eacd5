// The counters the game keeps between runs, stored at the limits of their
// type: every one goes on from there without wrapping around (undefined
// behaviour) and without a loop as long as the stored number.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <functional>
#include <string>

#include "ads/VeltoADManager.h"
#include "analytics/VeltoManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "puzzle/Block.h"
#include "puzzle/Board.h"
#include "records/GameDefine.h"
#include "records/SmartPrefs.h"
#include "tests/support/GameFixture.h"

namespace {

using namespace std::chrono_literals;

class StoredCountersTest : public testing_support::GameFixture {
 protected:
  // One exchange on the board that brings a block home: +10.
  void ExchangeOneHome() {
    PlayStage("France", 1);
    Board& board = GetBoard();
    for (int c = 0; c < board.ColumnCount(); ++c)
      for (int r = 0; r < board.RowCount(); ++r) {
        Block* away = board.BlockAt(c, r);
        if (away->IsPositionMatch()) continue;
        Block* occupant = board.BlockAt(away->InitColumn(), away->InitRow());
        if (occupant->InitColumn() == c && occupant->InitRow() == r) continue;  // that would bring two
        TapWorld(away->GetTransform().Position());
        Frames(2);
        TapWorld(occupant->GetTransform().Position());
        Frames(2);
        Step(0.8);
        return;
      }
    FAIL() << "no block to bring home";
  }
  // The application sent to the background after this long in the foreground.
  void PauseAfter(std::chrono::seconds foreground) {
    auto start = VeltoManager::Manager->m_startgametime;
    VeltoManager::Clock = [start, foreground] { return start + foreground; };
    GetEngine().SetPaused(true);
  }
};

TEST_F(StoredCountersTest, EveryCounterStopsAtItsMaximumAndGoesOnFromMinusOne) {
  struct Case {
    const char* key;
    bool plain;  // kept in the facility directly, without a check
    int32_t stored;
    std::function<void()> play;
    int32_t expected;
  };
  auto nothing = [] {};
  auto pause = [this] { PauseAfter(100s); };
  auto exchange = [this] { ExchangeOneHome(); };
  auto clear = [this] {
    PlayStage("France", 1);
    GetBoard().StageClear();
    Frames(1);
  };
  auto review = [this] { GetBoard().OpenReviewPopUp(); };
  const Case cases[] = {
      {"veltoadcount", true, INT_MAX, nothing, INT_MAX},
      {"veltoadcount", true, -1, nothing, 0},
      // The tapped list holds what is stored, not what the count claims.
      {"veltoadclick", true, INT_MAX, nothing, INT_MAX},
      {"veltoadclick", true, -1, nothing, -1},
      {"ts_tpc", false, INT_MAX, nothing, INT_MAX},
      {"ts_tpc", false, -1, nothing, 0},
      {"ts_tpd", false, INT_MAX, nothing, INT_MAX},
      {"ts_tpd", false, -1, nothing, 0},
      {"ts_tpt", false, INT_MAX, pause, INT_MAX},
      {"ts_tpt", false, -1, pause, 99},
      {"TotalScore", false, INT_MAX, exchange, INT_MAX},
      {"TotalScore", false, -1, exchange, 9},
      {"TotalPlayStage", false, INT_MAX, clear, INT_MAX},
      {"TotalPlayStage", false, -1, clear, 0},
      {"OpenReview", false, INT_MAX, review, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " at " << c.stored);
    // In the background, so that the quit before the next start adds no
    // time over the value stored here.
    GetEngine().SetPaused(true);
    if (c.plain) {
      GetEngine().Prefs().SetInt(c.key, c.stored);
    } else {
      SmartPrefs::SetInt(c.key, c.stored);
    }
    // A play day is counted from a day before today.
    SmartPrefs::SetString("daily", "2000-01-01 00:00:00");
    Restart();
    ASSERT_TRUE(VeltoADManager::Manager);
    EXPECT_TRUE(VeltoADManager::Manager->AlreadyClickList().empty());
    c.play();
    int32_t now = c.plain ? GetEngine().Prefs().GetInt(c.key, INT_MIN) : SmartPrefs::GetInt(c.key, INT_MIN);
    EXPECT_EQ(now, c.expected);
    GetEngine().Prefs().DeleteAll();
  }
}

}  // namespace
