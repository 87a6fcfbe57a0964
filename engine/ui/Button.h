#pragma once
// A button: click handlers, run by a tap or a programmatic press.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button final : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;

  // Runs the click handlers when a tap could: the object is active, visible, not cut off by a
  // canvas group, and the button interactable. Returns whether the click was delivered.
  bool Press();

  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
