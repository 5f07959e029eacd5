// Counter-based frequency rules for interstitials, a component placed in the
// scene with its steps set there. Each rule answers whether this is a moment
// for an interstitial; asking is up to the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

class AdRule : public engine::Component {
 public:
  // Per level: an interstitial every n-th stage. Levels past the end use the last step.
  std::vector<int32_t> sInterstitialAdSteps;
  // Stages counted in the current level.
  int32_t StageCount = 0;
  // The level of the last call.
  int32_t CurrentLevel = 0;
  // Stages counted since the component was made.
  int32_t startStageCount = 0;
  // The period of the stage-count rule.
  int32_t sBaseAdCount = 3;

  // True when (stageNum + 1) is a multiple of the level's step.
  bool RequestInterstialAdOK(int32_t levelNum, int32_t stageNum) const;
  // True on the n-th, 2n-th, ... call within one level (n its step); a new level starts the count again.
  bool RequestInterstialAdOK(int32_t levelNum);
  // Counts stages from the third on; true every sBaseAdCount-th of them, starting with the second.
  bool RequestInterstialAdStage(int32_t currentStage);

 private:
  // The level's step; none (0) when there are no steps or the level is negative.
  int32_t StepOf(int32_t levelNum) const;
};
