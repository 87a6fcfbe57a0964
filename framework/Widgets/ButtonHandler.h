#pragma once
// A button that grows a little while pressed and shrinks back when let go.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"

class ButtonHandler : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  engine::Ref<engine::GameObject> m_btnTransform;  // the node to scale; this object when unset
  engine::Vector3 _vScal{1.1f, 1.1f, 1.1f};        // pressed
  engine::Vector3 _dScal{1.0f, 1.0f, 1.0f};        // released
  float _duration = 0.1f;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  static const engine::FieldTable& Schema();

 private:
  void ScaleTo(const engine::Vector3& scale);
  engine::Tween tween_;
};
