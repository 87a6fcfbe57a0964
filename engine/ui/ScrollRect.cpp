/*
 * Scrolls by comparing the content's bounds with the view in the viewport's local space, where
 * both dragging and setting a normalized position work out the shift they want. MoveContentBy
 * converts that shift to the content's anchored position. NotifyIfMoved then compares the position
 * with the last one reported, so listeners hear of a change once, whichever path made it.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/template/FieldTable.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

RectTransform* ScrollRect::ViewRect() const {
  if (GameObject* v = viewport.get()) return v->rectTransform();
  return gameObject()->rectTransform();
}

// Null when no content is set; the callers treat that as nothing to scroll.
RectTransform* ScrollRect::ContentRect() const {
  GameObject* c = content.get();
  return c ? c->rectTransform() : nullptr;
}

bool ScrollRect::Bounds(Rect& view, Rect& contentBounds) const {
  RectTransform* v = ViewRect();
  RectTransform* c = ContentRect();
  if (!v || !c) return false;
  view = v->rect();
  contentBounds = ui::CalculateRelativeRectBounds(v, c);
  return true;
}

Vector2 ScrollRect::normalizedPosition() const {
  Rect view, c;
  if (!Bounds(view, c)) return {0, 0};
  Vector2 out;
  for (int axis = 0; axis < 2; ++axis) {
    float viewMin = axis == 0 ? view.x : view.y, viewSize = axis == 0 ? view.width : view.height;
    float cMin = axis == 0 ? c.x : c.y, cSize = axis == 0 ? c.width : c.height;
    float range = cSize - viewSize;
    // Content that fits has no scroll range to divide by, so the result is one of the two ends: 1
    // when the content starts before the view, otherwise 0.
    if (range <= 1e-4f)
      out[axis] = viewMin > cMin ? 1.0f : 0.0f;
    else
      out[axis] = (viewMin - cMin) / range;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(const Vector2& p) {
  Rect view, c;
  if (!Bounds(view, c)) return;
  Vector2 delta(0.0f);
  for (int axis = 0; axis < 2; ++axis) {
    float viewMin = axis == 0 ? view.x : view.y, viewSize = axis == 0 ? view.width : view.height;
    float cMin = axis == 0 ? c.x : c.y, cSize = axis == 0 ? c.width : c.height;
    float range = cSize - viewSize;
    // An axis without a scroll range keeps a delta of 0, so the content stays where it is along
    // it.
    if (range <= 1e-4f) continue;
    // Inverse of normalizedPosition. With a view from 0 to 100 and content 300 long, range is 200;
    // p = 0.25 wants the content's min at -50, which reads back as (0 + 50) / 200 = 0.25.
    float wantMin = viewMin - math::Clamp01(p[axis]) * range;
    delta[axis] = wantMin - cMin;
  }
  MoveContentBy(delta);
  NotifyIfMoved();
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

void ScrollRect::MoveContentBy(const Vector2& delta) {
  RectTransform* c = ContentRect();
  if (!c || (delta.x == 0 && delta.y == 0)) return;
  // The delta is in viewport units; the content's anchored position is in its parent's.
  Vector3 s = c->parent() ? c->parent()->lossyScale() : Vector3(1.0f);
  Vector3 vs = ViewRect()->lossyScale();
  // With a viewport scale of 2 and a parent scale of 1, a delta of 10 moves the anchored position
  // by 20. A parent scale of 0 falls back to a factor of 1 to avoid the division.
  Vector2 k(s.x != 0 ? vs.x / s.x : 1.0f, s.y != 0 ? vs.y / s.y : 1.0f);
  c->SetAnchoredPosition(c->anchoredPosition() + delta * k);
}

void ScrollRect::NotifyIfMoved() {
  RectTransform* c = ContentRect();
  if (!c) return;
  Vector2 pos = c->anchoredPosition();
  if (pos == lastContentPos_) return;
  // Stored before the listeners run, so a listener that leads back here without moving the content
  // does not trigger a second event.
  lastContentPos_ = pos;
  onValueChanged.Invoke(normalizedPosition());
}

// Records the pointer and the content's min corner in viewport space. OnDrag works from this fixed
// pair instead of adding up steps, so clamped overshoot is not lost: the content follows again
// only once the pointer is back within range.
void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != 0 || !isActiveAndEnabled()) return;
  RectTransform* c = ContentRect();
  Vector2 local;
  if (!c || !ui::ScreenPointToLocalPointInRectangle(ViewRect(), e.position, nullptr, local)) return;
  dragging_ = true;
  pointerStart_ = local;
  Rect view, cb;
  Bounds(view, cb);
  contentStart_ = cb.min();
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != 0 || !isActiveAndEnabled()) return;
  Vector2 local;
  if (!ui::ScreenPointToLocalPointInRectangle(ViewRect(), e.position, nullptr, local)) return;
  Rect view, cb;
  if (!Bounds(view, cb)) return;
  Vector2 want = contentStart_ + (local - pointerStart_);
  // Clamped movement: the content never leaves the view open on a side it could cover.
  for (int axis = 0; axis < 2; ++axis) {
    bool on = axis == 0 ? horizontal : vertical;
    float cMin = axis == 0 ? cb.x : cb.y;
    // Aiming at the current min makes the delta 0 on a disabled axis.
    if (!on) {
      want[axis] = cMin;
      continue;
    }
    float viewMin = axis == 0 ? view.x : view.y, viewSize = axis == 0 ? view.width : view.height;
    float cSize = axis == 0 ? cb.width : cb.height;
    // At hi the left or bottom edges meet, at lo the right or top ones: a view from 0 to 100 with
    // content 300 long gives lo = -200 and hi = 0. The std::min keeps lo from exceeding hi, which
    // std::clamp requires.
    float lo = std::min(viewMin + viewSize - cSize, viewMin), hi = viewMin;
    if (cSize < viewSize) {
      // Short content keeps its place along this axis (it sits at the start).
      want[axis] = cMin;
      continue;
    }
    want[axis] = std::clamp(want[axis], lo, hi);
  }
  MoveContentBy(want - cb.min());
  NotifyIfMoved();
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  // Releasing another button leaves a drag with button 0 running.
  if (e.button != 0) return;
  dragging_ = false;
}

// Catches moves made outside this class, such as code setting the content's anchored position
// directly.
void ScrollRect::LateUpdate() { NotifyIfMoved(); }

void ScrollRect::OnEnable() {
  // Only movements from here on are reported.
  if (RectTransform* c = ContentRect()) lastContentPos_ = c->anchoredPosition();
}

const FieldTable& ScrollRect::Schema() {
  static const FieldTable table = FieldTable::Of<ScrollRect>()
                                      .Field("content", &ScrollRect::content)
                                      .Field("viewport", &ScrollRect::viewport)
                                      .Field("horizontal", &ScrollRect::horizontal)
                                      .Field("vertical", &ScrollRect::vertical);
  return table;
}

}  // namespace engine
