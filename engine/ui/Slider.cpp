/*
 * Maps a value to a fraction of its range and back: the fraction drives the anchors of the fill
 * and handle, and a pointer position yields a fraction that becomes a value. Changes by code or
 * pointer go through Set, which limits the value, refreshes the visuals and notifies. Template
 * fields are written directly, so KeepInRange restores the order of the bounds and the value
 * afterwards.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/template/FieldTable.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

void Slider::SetRange(float min, float max) {
  if (max < min) std::swap(min, max);
  min_ = min;
  max_ = max;
  // A value of 8 under a new range of 0 to 5 becomes 5, and listeners are told.
  Set(value_, true);
}

float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

void Slider::Set(float v, bool notify) {
  // NaN would pass through std::clamp unchanged. Infinities take this path too, so even positive
  // infinity ends at min_.
  if (!std::isfinite(v)) v = min_;
  v = std::clamp(v, min_, max_);
  if (wholeNumbers) v = std::round(v);
  if (v == value_) {
    // The range may have changed although the value did not, so the fraction shown can still be
    // out of date.
    UpdateVisuals();
    return;
  }
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  if (GameObject* f = fillRect.get())
    if (RectTransform* rt = f->rectTransform()) {
      rt->SetAnchors({0.0f, rt->anchorMin().y}, {t, rt->anchorMax().y});
    }
  // Both x anchors of the handle get the same t, so it moves without stretching, while the fill
  // grows from 0 to t. The y anchors are kept.
  if (GameObject* h = handleRect.get())
    if (RectTransform* rt = h->rectTransform()) rt->SetAnchors({t, rt->anchorMin().y}, {t, rt->anchorMax().y});
}

void Slider::SetFromPointer(const Vector2& screen) {
  // The fill's anchors are fractions of its parent, so the pointer is measured against that same
  // parent; the fill's own width changes with the value.
  RectTransform* area = nullptr;
  if (GameObject* f = fillRect.get())
    if (GameObject* p = f->parent()) area = p->rectTransform();
  if (!area) area = gameObject()->rectTransform();
  Vector2 local;
  if (!area || !ui::ScreenPointToLocalPointInRectangle(area, screen, nullptr, local)) return;
  Rect r = area->rect();
  if (r.width <= 0) return;
  // With r.x = -50 and a width of 100, a local x of 0 gives 0.5, which is 5 in a range of 0 to 10.
  SetNormalizedValue(math::Clamp01((local.x - r.x) / r.width));
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button == 0 && IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (e.button == 0 && IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

const FieldTable& Slider::Schema() {
  static const FieldTable table = FieldTable::Of<Slider>()
                                      .Include(Selectable::Schema())
                                      .Field("minValue", &Slider::min_)
                                      .Field("maxValue", &Slider::max_)
                                      .Field("wholeNumbers", &Slider::wholeNumbers)
                                      .Field("value", &Slider::value_)
                                      .Field("fillRect", &Slider::fillRect)
                                      .Field("handleRect", &Slider::handleRect)
                                      .After(&Slider::KeepInRange);
  return table;
}

void Slider::KeepInRange() {
  if (max_ < min_) std::swap(min_, max_);
  value_ = std::clamp(value_, min_, max_);
}

}  // namespace engine
