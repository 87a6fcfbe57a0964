#pragma once
// Switches dragging off and on for the whole interface: off, the drag threshold is so large that
// no drag can start; on, the threshold the interface had at start comes back.
#include "engine/core/Component.h"

namespace engine {
class UiSystem;
}

class EventSystemCtrl : public engine::Component {
 public:
  // The one of the current engine; null before one has started.
  static EventSystemCtrl* Instance();

  engine::UiSystem* mEventSystem = nullptr;
  int defaultDragThreshold = 0;
  bool bEnable = true;

  void Start() override;
  void OnDestroy() override;
  void SetDragEnable(bool value);
};
