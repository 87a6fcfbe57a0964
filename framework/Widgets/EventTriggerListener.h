#pragma once
// Hands an object's pointer events to plain callbacks: EventTriggerListener::Get(button)->onClick
// = [](GameObject* o) {...}. The interface has no selection events of its own; OnSelect and
// OnUpdateSelected are called by whoever selects.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerEvents.h"

class EventTriggerListener : public engine::Component,
                             public engine::IPointerClickHandler,
                             public engine::IPointerDownHandler,
                             public engine::IPointerEnterHandler,
                             public engine::IPointerExitHandler,
                             public engine::IPointerUpHandler,
                             public engine::IDragHandler {
 public:
  using VoidDelegate = std::function<void(engine::GameObject*)>;
  using DragDelegate = std::function<void(engine::GameObject*, engine::Vector2)>;

  VoidDelegate onClick, onDown, onEnter, onExit, onUp, onSelect, onUpdateSelect;
  DragDelegate onDrag;

  // The object's listener, added when it has none.
  static EventTriggerListener* Get(engine::GameObject* go);

  void OnPointerClick(engine::PointerEventData&) override { Call(onClick); }
  void OnPointerDown(engine::PointerEventData&) override { Call(onDown); }
  void OnPointerEnter(engine::PointerEventData&) override { Call(onEnter); }
  void OnPointerExit(engine::PointerEventData&) override { Call(onExit); }
  void OnPointerUp(engine::PointerEventData&) override { Call(onUp); }
  void OnSelect() { Call(onSelect); }
  void OnUpdateSelected() { Call(onUpdateSelect); }
  void OnDrag(engine::PointerEventData& e) override {
    if (onDrag) onDrag(gameObject(), e.delta);
  }

 private:
  void Call(const VoidDelegate& fn) {
    if (fn) fn(gameObject());
  }
};

inline EventTriggerListener* EventTriggerListener::Get(engine::GameObject* go) {
  return go ? go->GetOrAddComponent<EventTriggerListener>() : nullptr;
}
