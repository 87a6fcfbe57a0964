#pragma once
// Base of the controls a pointer operates (button, toggle, slider, input field): the interactable
// flag, the checks a press must pass, and the tint of the target graphic.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;
class GameObject;

namespace ui {
// Whether a press can reach the object: active in the hierarchy, no ancestor (or itself) at scale
// 0, and no enclosing canvas group that is not interactable or lets raycasts through.
bool CanReceivePress(const GameObject* o);
// Whether every enclosing canvas group allows interaction.
bool GroupsAllowInteraction(const GameObject* o);
}  // namespace ui

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool v);
  Ref<Graphic> targetGraphic;

  // Interactable here and by every enclosing canvas group.
  bool IsInteractable() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnEnable() override;
  static const FieldTable& Schema();

 protected:
  void ApplyTint();
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace engine
