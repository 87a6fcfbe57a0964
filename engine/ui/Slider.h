#pragma once
// A slider: a value between min and max shown by a fill rectangle (and a handle), set by code or
// by pressing and dragging along it.
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class Slider final : public Selectable, public IDragHandler {
 public:
  UiEvent<float> onValueChanged;
  Ref<GameObject> fillRect;
  Ref<GameObject> handleRect;
  bool wholeNumbers = false;

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void SetRange(float min, float max);
  float normalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * t); }

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEnable() override;
  static const FieldTable& Schema();

 private:
  void Set(float v, bool notify);
  // Min below max and the value between them, as a template or copy may leave them otherwise.
  void KeepInRange();
  void UpdateVisuals();
  void SetFromPointer(const Vector2& screen);
  float value_ = 0, min_ = 0, max_ = 1;
};

}  // namespace engine
