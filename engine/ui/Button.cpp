/*
 * Fires onClick from a programmatic press or a pointer click on button 0, if the button is
 * interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

bool Button::Press() {
  if (!isActiveAndEnabled() || !ui::CanReceivePress(gameObject()) || !IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != 0 || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine
