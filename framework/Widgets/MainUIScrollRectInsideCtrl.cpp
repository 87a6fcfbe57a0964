/*
 * Decides by a drag's first movement which of two scroll views gets it, then feeds that view
 * through its Internal drag methods. OnBeginDrag only stores the event, the first OnDrag picks the
 * taker and replays the stored begin to it, and OnEndDrag closes the drag and enables both views
 * again. SetAnotherScrollRect has to supply the outer view first, as the drag handlers return
 * early without it.
 */
#include "framework/Widgets/MainUIScrollRectInsideCtrl.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"

const engine::FieldTable& MainUIScrollRectInsideCtrl::Schema() {
  static const engine::FieldTable table =
      engine::FieldTable::Of<MainUIScrollRectInsideCtrl>().Field("thisIsUpAndDown", &MainUIScrollRectInsideCtrl::thisIsUpAndDown);
  return table;
}

void MainUIScrollRectInsideCtrl::Awake() { thisScrollRect = gameObject()->GetComponent<ScrollRectBase>(); }

void MainUIScrollRectInsideCtrl::SetAnotherScrollRect(engine::Component* scroll) {
  anotherScrollRect = dynamic_cast<ScrollRectBase*>(scroll);
  // Looked up here too, as this call may come before Awake. A null or a component of another type
  // leaves the outer view empty, which gives the inner one its own drag events back.
  if (!thisScrollRect.get()) thisScrollRect = gameObject()->GetComponent<ScrollRectBase>();
  // From now on the inner view's drags come only through here.
  if (auto* inner = thisScrollRect.get()) inner->bUseScrollEvent = anotherScrollRect.get() == nullptr;
}

void MainUIScrollRectInsideCtrl::OnBeginDrag(engine::PointerEventData& e) {
  auto* outer = anotherScrollRect.get();
  if (!outer) return;
  outer->SetEnabled(false);
  begin_ = e;
  bFirstDrag = true;
  taker_ = nullptr;
}

void MainUIScrollRectInsideCtrl::OnDrag(engine::PointerEventData& e) {
  auto* outer = anotherScrollRect.get();
  auto* inner = thisScrollRect.get();
  if (!outer || !inner) return;
  if (bFirstDrag) {
    bFirstDrag = false;
    // Angle between the movement and straight up: strictly between 45° and 135° is sideways.
    const float len = std::hypot(e.delta.x, e.delta.y);
    // A delta of (3, 1) gives about 72° and (3, -1) about 108°, both sideways; (0, -5) gives 180°,
    // which is not. A zero delta has no direction and counts as 0°, so a vertical inner view takes
    // it.
    const float angle = len > 0 ? std::acos(std::clamp(e.delta.y / len, -1.0f, 1.0f)) * 180.0f / 3.14159265f : 0.0f;
    const bool sideways = angle > 45.0f && angle < 135.0f;
    const bool innerTakes = thisIsUpAndDown ? !sideways : sideways;
    ScrollRectBase* taker = innerTakes ? inner : outer;
    ScrollRectBase* other = innerTakes ? outer : inner;
    taker->SetEnabled(true);
    other->SetEnabled(false);
    taker_ = taker;
    // The taker must see a begin before its first drag, and the pointer's start is known only from
    // the stored event.
    taker->OnBeginDragInternal(begin_);
  }
  if (auto* taker = taker_.get()) taker->OnDragInternal(e);
}

void MainUIScrollRectInsideCtrl::OnEndDrag(engine::PointerEventData& e) {
  auto* outer = anotherScrollRect.get();
  if (!outer) return;
  if (auto* taker = taker_.get()) taker->OnEndDragInternal(e);
  outer->SetEnabled(true);
  if (auto* inner = thisScrollRect.get()) inner->SetEnabled(true);
  taker_ = nullptr;
  bFirstDrag = true;
}

void MainUIScrollRectInsideCtrl::OnPointerClick(engine::PointerEventData&) {
  if (Event_OnClick) Event_OnClick();
}
