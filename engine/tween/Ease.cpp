/*
 * Maps a fraction of time to an eased fraction of the way and keeps no state. Eased settles the
 * two ends first, then picks the curve. The curves start from an ease-out function, which InFrom
 * mirrors into the ease-in and InOutFrom joins from two half-size copies. Sine, back and elastic
 * have in-out formulas of their own.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Penner's overshoot: about 10 % past the end for the back curves.
constexpr float kBack = 1.70158f;
// Drawing each half at half height also halves its overshoot; this larger factor gives about 20 %
// before the halving, so about 10 % is left.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas that meet at height 1. Since n is d squared, the first reaches 1 at t = 1 / d;
// the others dip to 0.75, 0.9375 and 0.984375, and the last is back at 1 when t is 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Ease-in and ease-in-out built from an ease-out curve by symmetry.
template <class Out>
float InFrom(Out out, float t) {
  return 1 - out(1 - t);
}
template <class Out>
float InOutFrom(Out out, float t) {
  return t < 0.5f ? (1 - out(1 - 2 * t)) / 2 : (1 + out(2 * t - 1)) / 2;
}

float OutPower(float t, int power) { return 1 - std::pow(1 - t, static_cast<float>(power)); }

}  // namespace

float Eased(Ease ease, float t) {
  // The ends are exact for every curve, so a finished move lands where it should.
  if (t <= 0) return 0;
  // The expo curve needs this: its formula gives 1 - 2^-10, about 0.999, at x = 1.
  if (t >= 1) return 1;
  auto power = [](int p) { return [p](float x) { return OutPower(x, p); }; };
  auto expo = [](float x) { return 1 - std::exp2(-10 * x); };
  auto sine = [](float x) { return std::sin(x * kPi / 2); };
  auto circ = [](float x) { return std::sqrt(1 - (1 - x) * (1 - x)); };
  auto back = [](float x) {
    float u = x - 1;
    return 1 + (kBack + 1) * u * u * u + kBack * u * u;
  };
  auto elastic = [](float x) { return std::exp2(-10 * x) * std::sin((x * 10 - 0.75f) * (2 * kPi / 3)) + 1; };
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return InFrom(power(2), t);
    case Ease::OutQuad: return power(2)(t);
    case Ease::InOutQuad: return InOutFrom(power(2), t);
    case Ease::InCubic: return InFrom(power(3), t);
    case Ease::OutCubic: return power(3)(t);
    case Ease::InOutCubic: return InOutFrom(power(3), t);
    case Ease::InQuart: return InFrom(power(4), t);
    case Ease::OutQuart: return power(4)(t);
    case Ease::InOutQuart: return InOutFrom(power(4), t);
    case Ease::InQuint: return InFrom(power(5), t);
    case Ease::OutQuint: return power(5)(t);
    case Ease::InOutQuint: return InOutFrom(power(5), t);
    case Ease::InSine: return InFrom(sine, t);
    case Ease::OutSine: return sine(t);
    case Ease::InOutSine: return (1 - std::cos(t * kPi)) / 2;
    case Ease::InExpo: return InFrom(expo, t);
    case Ease::OutExpo: return expo(t);
    case Ease::InOutExpo: return InOutFrom(expo, t);
    case Ease::InCirc: return InFrom(circ, t);
    case Ease::OutCirc: return circ(t);
    case Ease::InOutCirc: return InOutFrom(circ, t);
    case Ease::InBack: return InFrom(back, t);
    case Ease::OutBack: return back(t);
    case Ease::InOutBack: {
      if (t < 0.5f) return (2 * t) * (2 * t) * ((kBackInOut + 1) * 2 * t - kBackInOut) / 2;
      float u = 2 * t - 2;
      return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }
    case Ease::InElastic: return InFrom(elastic, t);
    case Ease::OutElastic: return elastic(t);
    case Ease::InOutElastic: {
      // Penner's in-out elastic has its own, longer period; it is not two halves of the out curve.
      constexpr float period = 2 * kPi / 4.5f;
      // The shift makes the wave -1 at t = 0.5, where both branches then give 0.5 and join without
      // a jump.
      float wave = std::sin((20 * t - 11.125f) * period);
      return t < 0.5f ? -std::exp2(20 * t - 10) * wave / 2 : std::exp2(10 - 20 * t) * wave / 2 + 1;
    }
    case Ease::InBounce: return InFrom(OutBounce, t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOutFrom(OutBounce, t);
  }
  // Reached only by a value that is none of the enumerators, which then moves linearly.
  return t;
}

}  // namespace engine
