#pragma once
// Easing curves: map linear progress t in [0, 1] to eased progress. Every curve maps 0 to exactly
// 0 and 1 to exactly 1, so tweens can trust the endpoints; some (back, elastic) overshoot between.
namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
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
  // Flash curves blink between the start and the end a number of times while progressing. With
  // the single flash the game uses, they follow the matching quad curve (Flash: linear).
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutFlash) + 1;

// Eased progress for t; t is clamped to [0, 1] first.
float EaseValue(Ease ease, float t);

// The curve's name as written in the enum ("OutQuad"); for logs and tests.
const char* EaseName(Ease ease);

}  // namespace engine
