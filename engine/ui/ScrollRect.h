#pragma once
// A scroll view: drags move the content inside the viewport along the enabled directions, kept
// within its bounds. The drag handlers are public so that code can forward a drag from an inner
// list to an outer pager.
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"
#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"

namespace engine {

class RectTransform;

class ScrollRect final : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  Ref<GameObject> content;
  Ref<GameObject> viewport;  // this object when unset
  bool horizontal = true;
  bool vertical = true;
  UiEvent<Vector2> onValueChanged;  // the normalized position

  // 0..1 per axis: 0 is the left / bottom end of the content, 1 the right / top end.
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(const Vector2& p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float x);
  void SetVerticalNormalizedPosition(float y);
  // Ends any movement at once (no inertia is kept, so this only ends a drag).
  void StopMovement() { dragging_ = false; }
  bool dragging() const { return dragging_; }

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override { dragging_ = false; }
  static const FieldTable& Schema();

 private:
  RectTransform* ViewRect() const;
  RectTransform* ContentRect() const;
  // Content and view bounds in the viewport's local space.
  bool Bounds(Rect& view, Rect& content) const;
  void MoveContentBy(const Vector2& delta);
  void NotifyIfMoved();
  bool dragging_ = false;
  Vector2 pointerStart_{0.0f};
  Vector2 contentStart_{0.0f};
  Vector2 lastContentPos_{1e30f};
};

}  // namespace engine
