/*
 * Decides whether an interstitial is due, from per-level steps and running counters. The check
 * with two arguments keeps no state, while the other two change counters as they answer, so a
 * repeated question can get a different answer.
 */
#include "ads/AdRule.h"

int32_t AdRule::StepOf(int32_t levelNum) const {
  // Without a step there is nothing to read: no level gets an interstitial.
  if (sInterstitialAdSteps.empty() || levelNum < 0) return 0;
  const size_t last = sInterstitialAdSteps.size() - 1;
  return sInterstitialAdSteps[static_cast<size_t>(levelNum) > last ? last : static_cast<size_t>(levelNum)];
}

bool AdRule::RequestInterstialAdOK(int32_t levelNum, int32_t stageNum) const {
  const int32_t step = StepOf(levelNum);
  // Widened to 64 bits so that adding 1 cannot overflow. With a step of 3, stages 2, 5 and 8
  // answer true.
  return step > 0 && (int64_t(stageNum) + 1) % step == 0;
}

bool AdRule::RequestInterstialAdOK(int32_t levelNum) {
  if (levelNum != CurrentLevel) {
    StageCount = 0;
    CurrentLevel = levelNum;
  }
  const int32_t step = StepOf(levelNum);
  if (step <= 0) return false;
  if (StageCount < step - 1) {
    ++StageCount;
    return false;
  }
  StageCount = 0;
  return true;
}

bool AdRule::RequestInterstialAdStage(int32_t currentStage) {
  if (currentStage >= 2) ++startStageCount;
  return sBaseAdCount > 0 && (int64_t(startStageCount) + 1) % sBaseAdCount == 0;
}
