/*
 * Keeps track of where a scroll view's content stands and reports it to one listener when the
 * pointer is released. Scroll events update scrollRectState in OnScrollChanged; Update follows
 * press and release and sends whatever state was stored last. Start makes the scroll connection,
 * so without a scrollView the state remains kMiddle.
 */
#include "framework/Widgets/ScrollSlideController.h"

#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/input/InputQueue.h"
#include "engine/template/FieldTable.h"
#include "framework/Utilities/Logger.h"

const engine::FieldTable& ScrollSlideController::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<ScrollSlideController>()
                                              .Field("scrollView", &ScrollSlideController::scrollView)
                                              .Field("scrollRect", &ScrollSlideController::scrollRect)
                                              .Field("contentRect", &ScrollSlideController::contentRect);
  return table;
}

void ScrollSlideController::Start() {
  if (auto* s = scrollView.get()) changed_ = s->onValueChanged.Connect([this](engine::Vector2 p) { OnScrollChanged(p); });
}

// Only content pulled past an edge counts as top or bottom. With content of 1000 in a view of 600,
// -5 is the top, 401 the bottom and 0 to 400 the middle. Content shorter than the view is in the
// middle at any position.
void ScrollSlideController::OnScrollChanged(engine::Vector2) {
  auto* content = contentRect.get();
  auto* view = scrollRect.get();
  if (!content || !view || !content->rectTransform() || !view->rectTransform()) return;
  const float contentHeight = content->rectTransform()->rect().height;
  const float viewHeight = view->rectTransform()->rect().height;
  const float y = content->rectTransform()->anchoredPosition().y;
  if (contentHeight < viewHeight)
    scrollRectState = kMiddle;
  else if (y < 0)
    scrollRectState = kTop;
  else if (y > contentHeight - viewHeight)
    scrollRectState = kBottom;
  else
    scrollRectState = kMiddle;
}

void ScrollSlideController::Update() {
  auto* input = engine()->Get<engine::InputQueue>();
  if (!input) return;
  // Two separate tests, so a press and release within one frame still reports. The pointer's
  // position is not checked: a press outside the list counts as well.
  if (input->pointerPressedThisFrame() && fingerTouchState == FINGER_STATE_UP) fingerTouchState = FINGER_STATE_TOUCH;
  if (input->pointerReleasedThisFrame() && fingerTouchState == FINGER_STATE_TOUCH) {
    fingerTouchState = FINGER_STATE_UP;
    // A listener whose target is gone is skipped, while the state is logged either way.
    if (callback.cbFun && callback.cbFun.TargetAlive())
      if (const auto& fn = callback.cbFun.Function())
        (*fn)(Framework::Manager::EventBase(callback.Name, Framework::Manager::EventPayload(scrollRectState)));
    Framework::Utilities::Logger::Info("ScrollSlideController>>" + scrollRectState);
  }
}

void ScrollSlideController::AddListener(Framework::Manager::EventCallback cb) {
  callback.Name = "ScrollSlideController";
  callback.cbFun = std::move(cb);
}

void ScrollSlideController::ResetContentLocalPosition() {
  // The delayed call holds a reference because the content may be destroyed before it runs.
  engine::Ref<engine::GameObject> content = contentRect;
  Invoke(
      [content] {
        if (auto* c = content.get()) c->transform()->SetLocalPosition(engine::Vector3(0.0f));
      },
      0.5f);
}
