#pragma once
// Adapts the view canvas to the screen's shape: a screen squarer than 4:3 (landscape) matches the
// reference width, one wider than 16:9 the reference height, and in between the canvas keeps the
// match its template gives.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

class CanvasScalerEx : public engine::Component {
 public:
  float aspectRatio = 0;  // screen height / width
  float maxAspectRatio = 0.75f;
  float minAspectRatio = 0.5625f;
  engine::Ref<engine::GameObject> m_trans;  // kept; not read

  void Awake() override;
  void MatchHeightOrWidth();

  static const engine::FieldTable& Schema();
};
