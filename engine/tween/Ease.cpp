/*
 * Turns linear progress into eased progress. EaseValue settles both ends itself and passes what
 * lies strictly between 0 and 1 to Curve, a switch of closed formulas that keep no state. The
 * bounce curves share one helper and are mirrored or halved from it. EaseName stands apart: it
 * indexes a table that has to list the names in the order of the enum, so a new enumerator needs a
 * case in Curve and a string in the table.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPiF = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;  // the classic 10% overshoot
// InOutBack fits a back curve into each half at half height, which would halve the overshoot. The
// larger factor (about 2.595) dips about 20% before halving, so about 10% is left.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of the same steepness, each shifted to its own lowest point. As n equals d * d,
// neighbouring arcs meet at exactly 1 in theory: at t = 1/d the first gives n / (d * d) = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    // Recentres t on this arc's low point. For t = 0.5 the shifted t is -0.125 / d, so the result
    // is 0.015625 + 0.75 = 0.765625.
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

float Curve(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
    case Ease::Flash:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPiF * 0.5f);
    case Ease::OutSine:
      return std::sin(t * kPiF * 0.5f);
    case Ease::InOutSine:
      return -(std::cos(kPiF * t) - 1.0f) * 0.5f;
    case Ease::InQuad:
    case Ease::InFlash:
      return t * t;
    case Ease::OutQuad:
    case Ease::OutFlash:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
    case Ease::InOutFlash:
      // The second half is the first one turned about (0.5, 0.5): t = 0.25 gives 0.125 and t =
      // 0.75 gives 1 - 0.25 * 0.5 = 0.875. The higher powers below work the same way.
      return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) * 0.5f;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) * 0.5f;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::InOutQuart:
      return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) * 0.5f;
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint:
      return 1.0f - std::pow(1.0f - t, 5.0f);
    case Ease::InOutQuint:
      return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) * 0.5f;
    case Ease::InExpo:
      // Does not reach 0 by itself: at t = 0 it would give 2^-10, about 0.001, which is why
      // EaseValue answers the ends.
      return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                      : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) * 0.5f;
    case Ease::InBack:
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1.0f;
      // u runs from -1 to 0, so the cube pulls down and the square pushes up. The square wins once
      // u passes about -0.63, and from there the result is above 1.
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
      return t < 0.5f
                 ? (4.0f * t * t * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut)) * 0.5f
                 : (std::pow(2.0f * t - 2.0f, 2.0f) * ((kBackInOut + 1.0f) * (t * 2.0f - 2.0f) + kBackInOut) + 2.0f) *
                       0.5f;
    case Ease::InElastic: {
      constexpr float c = 2.0f * kPiF / 3.0f;
      // A sine with a period of 0.3 in t under an envelope that doubles every 0.1. The 10.75 shift
      // puts the sine at -1 for t = 1, so the negated product arrives at 1.
      return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c);
    }
    case Ease::OutElastic: {
      constexpr float c = 2.0f * kPiF / 3.0f;
      return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c) + 1.0f;
    }
    case Ease::InOutElastic: {
      constexpr float c = 2.0f * kPiF / 4.5f;
      // At t = 0.5 the sine is -1 and both powers are 1, so either branch gives 0.5 and the halves
      // join without a jump.
      return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)) * 0.5f
                      : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c)) * 0.5f + 1.0f;
    }
    case Ease::InBounce:
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
  }
  // Reached only by a value outside the enum, which then behaves as Linear.
  return t;
}

}  // namespace

float EaseValue(Ease ease, float t) {
  // Pin the endpoints: the formulas above only approximate them in float.
  if (!(t > 0.0f)) return 0.0f;  // also catches NaN
  if (t >= 1.0f) return 1.0f;
  return Curve(ease, t);
}

const char* EaseName(Ease ease) {
  // Sized by kEaseCount, so a surplus name does not compile, but a forgotten one leaves a null
  // pointer at the end.
  static const char* const names[kEaseCount] = {
      "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
      "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
      "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
      "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
      "InBounce",  "OutBounce",  "InOutBounce", "Flash",     "InFlash",   "OutFlash",   "InOutFlash",
  };
  int i = static_cast<int>(ease);
  return i >= 0 && i < kEaseCount ? names[i] : "?";
}

}  // namespace engine
