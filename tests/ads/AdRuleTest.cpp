/*
 * Checks when AdRule allows an interstitial: by level and stage, by counting calls within a level,
 * and by counting started stages. Steps are listed per level, and each test builds its own rule
 * because the counts live in the object.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ads/AdRule.h"

namespace {

TEST(AdRuleTest, StageRuleUsesTheLevelsStepAndTheLastOneBeyondTheEnd) {
  AdRule rule;
  rule.sInterstitialAdSteps = {3, 2};
  struct Case {
    int level, stage;
    bool ok;
  };
  // Stages count from 0, so an ad falls where stage + 1 is a multiple of the step: with step 3,
  // stages 2 and 5. Level 5 has no entry and takes the last step, 2, so stage 3 gives one.
  for (const Case& c : {Case{0, 2, true}, Case{0, 3, false}, Case{0, 5, true}, Case{1, 1, true}, Case{1, 2, false},
                        Case{5, 3, true}, Case{5, 4, false}}) {
    EXPECT_EQ(rule.RequestInterstialAdOK(c.level, c.stage), c.ok) << c.level << " " << c.stage;
  }
}

TEST(AdRuleTest, CountingRuleIsTrueEveryNthCallWithinALevelAndRestartsOnANewLevel) {
  AdRule rule;
  rule.sInterstitialAdSteps = {3, 2};
  std::vector<bool> answers;
  for (int i = 0; i < 4; ++i) answers.push_back(rule.RequestInterstialAdOK(1));
  EXPECT_EQ(answers, (std::vector<bool>{false, true, false, true}));
  answers.clear();
  rule.RequestInterstialAdOK(1);                                                 // one counted in level 1...
  // A count carried over from level 1 would bring the true before the third call.
  for (int i = 0; i < 3; ++i) answers.push_back(rule.RequestInterstialAdOK(0));  // ...forgotten in level 0
  EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
}

TEST(AdRuleTest, StartStageRuleCountsStagesFromTheThirdOn) {
  AdRule rule;
  std::vector<bool> answers;
  EXPECT_FALSE(rule.RequestInterstialAdStage(0));
  EXPECT_FALSE(rule.RequestInterstialAdStage(1));
  EXPECT_EQ(rule.startStageCount, 0);
  // Stages 3, 6 and 9 answer true, the second, fifth and eighth counted.
  for (int stage = 2; stage < 10; ++stage) answers.push_back(rule.RequestInterstialAdStage(stage));
  EXPECT_EQ(answers, (std::vector<bool>{false, true, false, false, true, false, false, true}));
}

TEST(AdRuleTest, NoStepToReadMeansNoInterstitial) {
  // Empty steps, a negative level and a zero step once read outside the array or divided by zero.
  AdRule empty;
  EXPECT_FALSE(empty.RequestInterstialAdOK(0, 2));
  EXPECT_FALSE(empty.RequestInterstialAdOK(0));
  AdRule rule;
  rule.sInterstitialAdSteps = {3, 0};
  EXPECT_FALSE(rule.RequestInterstialAdOK(-1, 2));
  EXPECT_FALSE(rule.RequestInterstialAdOK(-1));
  EXPECT_FALSE(rule.RequestInterstialAdOK(1, 0));
  EXPECT_FALSE(rule.RequestInterstialAdOK(1));
  // The zero step of level 1 leaves level 0 working.
  EXPECT_TRUE(rule.RequestInterstialAdOK(0, 2));
}

}  // namespace
