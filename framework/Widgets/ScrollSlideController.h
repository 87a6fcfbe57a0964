#pragma once
// Tells whether a vertical scroll view was let go at its top, its bottom or in between: on every
// release of the primary pointer after a press, the one listener hears an event whose payload is
// the state text.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/ScrollRect.h"
#include "framework/Manager/EventManager.h"

class ScrollSlideController : public engine::Component {
 public:
  static constexpr const char* kTop = "ScrollRect_TopDargEnd";
  static constexpr const char* kBottom = "ScrollRect_BottomDargEnd";
  static constexpr const char* kMiddle = "ScrollRect_MiddleDargEnd";

  Framework::Manager::EventListener callback;
  engine::Ref<engine::ScrollRect> scrollView;
  engine::Ref<engine::GameObject> scrollRect;   // the viewport
  engine::Ref<engine::GameObject> contentRect;  // the content
  float scrollHeight = 0;                       // kept; not read
  int fingerTouchState = 2;
  static constexpr int FINGER_STATE_DOWN = 0;
  static constexpr int FINGER_STATE_TOUCH = 1;
  static constexpr int FINGER_STATE_UP = 2;
  std::string scrollRectState = kMiddle;

  void Start() override;
  void Update() override;
  void OnDestroy() override { RemoveListener(); }

  void OnScrollChanged(engine::Vector2 position);
  // The one listener: a new one replaces the old.
  void AddListener(Framework::Manager::EventCallback cb);
  void RemoveListener() { callback = {}; }
  // Half a second later the content goes back to position 0.
  void ResetContentLocalPosition();

  static const engine::FieldTable& Schema();

 private:
  engine::UiScopedConnection changed_;
};
