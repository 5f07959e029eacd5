// Easing curves for tweens and timeline keys: the standard Penner formulas,
// each mapping the fraction of time passed (0..1) to the fraction of the way
// covered (0 at 0 and 1 at 1; the back and elastic ones overshoot between).
#pragma once

namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The eased fraction of the way at the fraction t of the time, t in [0, 1].
float Eased(Ease ease, float t);

}  // namespace engine
