/*
 * Checks the game's settings and item counts as successive starts see them: the defaults at first,
 * a setter's value in the store and again after a restart, and the default in place of an entry
 * that was changed underneath. Each test runs Init before it reads the static fields or accessors
 * of GameDefine. The results are then looked up either through SmartPrefs, which checks an entry,
 * or in the engine's PlayerPrefs, which holds it raw.
 */
#include "records/GameDefine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "records/SmartPrefs.h"
#include "tests/support/ProgressFixture.h"

namespace {

class GameDefineTest : public testing_support::ProgressFixture {
 public:
  // What a new start of the game sees: fields from before Init, then Init.
  static void Restart() {
    // The reset has to come first: static fields live as long as the process, so without it a
    // value that was never stored would still be there and look loaded.
    GameDefine::ResetForTests();
    GameDefine::Init();
  }
};

}  // namespace

TEST_F(GameDefineTest, AFirstStartLoadsTheDefaults) {
  GameDefine::Init();
  EXPECT_TRUE(GameDefine::SoundOn);
  EXPECT_TRUE(GameDefine::MusicOn);
  EXPECT_TRUE(GameDefine::TutorialOpen);
  EXPECT_TRUE(GameDefine::FirstStartInfoOpen);
  EXPECT_EQ(GameDefine::CountryCode, ePlayCode::Korean);
  EXPECT_EQ(GameDefine::TotalPlayStageCount, 0);
  EXPECT_EQ(GameDefine::TotalScore, 0);
  EXPECT_EQ(GameDefine::HintItemCount, 3);
  EXPECT_EQ(GameDefine::GridItemCount, 3);
  EXPECT_EQ(GameDefine::UndoItemCount, 3);
  EXPECT_EQ(GameDefine::ColorItemCount, 3);
  EXPECT_EQ(GameDefine::OpenReviewCount, 1);
  EXPECT_EQ(GameDefine::GameMode, 0);
  EXPECT_FALSE(GameDefine::LargeText);
}

// Each setter writes its own store key at once, and the value, defaults
// such as 0 items included, comes back after a restart.
TEST_F(GameDefineTest, SettersWriteTheirKeyAndSurviveARestart) {
  struct Case {
    const char* key;
    std::function<void()> set;
    std::function<int()> field;
    // The value as an integer, so that one table serves counts, the country code and switches,
    // which read as 0 or 1.
    int stored;
  };
  // Each stored value differs from the default of a first start, such as 0 undo items against 3,
  // so a load that fell back to the default would show.
  const std::vector<Case> cases = {
      {"CountryCode", [] { GameDefine::COUNTRYCODE(ePlayCode::English); },
       [] { return static_cast<int>(GameDefine::COUNTRYCODE()); }, 1},
      {"GameSound", [] { GameDefine::SOUNDON(false); }, [] { return GameDefine::SOUNDON() ? 1 : 0; }, 0},
      {"GameMusic", [] { GameDefine::MUSICON(false); }, [] { return GameDefine::MUSICON() ? 1 : 0; }, 0},
      {"TutorialOpen", [] { GameDefine::TUTORIALOPEN(false); }, [] { return GameDefine::TUTORIALOPEN() ? 1 : 0; }, 0},
      {"FirstInfoOpen", [] { GameDefine::FIRSTSTARTINFOOPEN(false); },
       [] { return GameDefine::FIRSTSTARTINFOOPEN() ? 1 : 0; }, 0},
      {"TotalPlayStage", [] { GameDefine::TOTALPLAYSTAGECOUNT(4); }, [] { return GameDefine::TOTALPLAYSTAGECOUNT(); },
       4},
      {"TotalScore", [] { GameDefine::TOTALSCORE(-20); }, [] { return GameDefine::TOTALSCORE(); }, -20},
      {"HintItem", [] { GameDefine::HINTITEM(7); }, [] { return GameDefine::HINTITEM(); }, 7},
      {"GridItem", [] { GameDefine::GRIDITEM(5); }, [] { return GameDefine::GRIDITEM(); }, 5},
      {"UndoItem", [] { GameDefine::UNDOITEM(0); }, [] { return GameDefine::UNDOITEM(); }, 0},
      {"ColorItem", [] { GameDefine::COLORITEM(11); }, [] { return GameDefine::COLORITEM(); }, 11},
      {"OpenReview", [] { GameDefine::OPENREVIEW(0); }, [] { return GameDefine::OPENREVIEW(); }, 0},
      {"GameMode", [] { GameDefine::GAMEMODE(2); }, [] { return GameDefine::GAMEMODE(); }, 2},
      {"LargeText", [] { GameDefine::LARGETEXT(true); }, [] { return GameDefine::LARGETEXT() ? 1 : 0; }, 1},
  };
  GameDefine::Init();
  for (const Case& c : cases) {
    c.set();
    EXPECT_EQ(c.field(), c.stored) << c.key;
    // No case stores -99, so a match shows that the entry is there and passes its check, with no
    // save call in between.
    EXPECT_EQ(SmartPrefs::GetInt(c.key, -99), c.stored) << c.key;
  }
  Restart();
  for (const Case& c : cases) EXPECT_EQ(c.field(), c.stored) << c.key;
}

TEST_F(GameDefineTest, AnEditedEntryLoadsAsItsDefault) {
  GameDefine::Init();
  GameDefine::HINTITEM(7);
  // This goes past SmartPrefs: the value becomes 99 while its check still belongs to 7. The load
  // then gives 3, neither the 99 nor the earlier 7.
  GetEngine().Prefs().SetInt("HintItem", 99);
  Restart();
  EXPECT_EQ(GameDefine::HintItemCount, 3);
}

TEST_F(GameDefineTest, SwitchesSetToTheirValueWriteNothing) {
  GameDefine::Init();
  GameDefine::SOUNDON(true);
  GameDefine::MUSICON(true);
  GameDefine::LARGETEXT(false);
  // Asking the raw store for the key tells a skipped write from one that stored the default again;
  // the getter would answer the same for both.
  EXPECT_FALSE(GetEngine().Prefs().HasKey("GameSound"));
  EXPECT_FALSE(GetEngine().Prefs().HasKey("GameMusic"));
  EXPECT_FALSE(GetEngine().Prefs().HasKey("LargeText"));
  // A real change, from true to false, does write, so the missing keys above come from the
  // comparison and not from a setter that stores nothing.
  GameDefine::SOUNDON(false);
  EXPECT_TRUE(GetEngine().Prefs().HasKey("GameSound"));
}
