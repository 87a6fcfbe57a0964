#pragma once
// A frame-time readout in the screen's top left corner: the smoothed frame time in milliseconds
// and the frames a second it makes, in white, two hundredths of the screen high.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Text.h"

class FPSDisplay : public engine::Component {
 public:
  static constexpr int kSortOrder = 31000;

  float deltaTime = 0;  // smoothed, seconds
  engine::Ref<engine::Text> style;  // the readout's text and its style
  engine::Rect rect;                // the readout's rectangle, screen pixels from the top left

  void Awake() override;
  void Update() override { SmoothFrameTime(); }
  void LateUpdate() override { DrawReadout(); }
  void OnDestroy() override;

  void SmoothFrameTime();
  void DrawReadout();
  // "16.7 ms (60 fps)".
  static std::string Readout(float deltaTime);

 private:
  engine::Ref<engine::GameObject> overlay_;
};
