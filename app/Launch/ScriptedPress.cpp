/*
 * Turns a scene object into a tap at its screen centre and tells whether the tap was taken.
 * PressScenePath looks the object up and hands it to PressSceneObject, which sends the pointer
 * events and then reads which object the UI system recorded as clicked. TapReaches makes a similar
 * comparison with a raycast alone. Both compare click handlers rather than the objects themselves,
 * so a label inside a button counts as the button.
 */
#include "app/Launch/ScriptedPress.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiSystem.h"
#include "framework/Utilities/Logger.h"

namespace Framework {

bool PressScenePath(engine::Engine& engine, const std::string& path) {
  engine::GameObject* o = engine.scene().FindPath(path);
  if (!o || !o->rectTransform()) {
    Utilities::Logger::Error("press: no user-interface object at \"" + path + "\"");
    return false;
  }
  return PressSceneObject(engine, o, path);
}

bool TapReaches(engine::GameObject* control) {
  engine::RectTransform* rt = control ? control->rectTransform() : nullptr;
  engine::UiSystem* ui = rt ? engine::UiSystem::Require() : nullptr;
  if (!ui) return false;
  ui->Prepare();
  engine::GameObject* expected = engine::ui::GetEventHandler<engine::IPointerClickHandler>(control);
  engine::GameObject* hit = ui->Raycast(engine::ui::ScreenCenter(rt));
  // Without a click handler on the control or above it the answer is false, even when the ray hits
  // the control.
  return expected && hit && engine::ui::GetEventHandler<engine::IPointerClickHandler>(hit) == expected;
}

bool PressSceneObject(engine::Engine& /*engine*/, engine::GameObject* o, const std::string& name) {
  using Utilities::Logger;
  const std::string path = name.empty() && o ? o->name() : name;
  engine::RectTransform* rt = o ? o->rectTransform() : nullptr;
  if (!rt) {
    Logger::Error("press: no user-interface object \"" + path + "\"");
    return false;
  }
  engine::UiSystem* ui = engine::UiSystem::Require();
  if (!ui) return false;
  ui->Prepare();
  engine::GameObject* expected = engine::ui::GetEventHandler<engine::IPointerClickHandler>(o);
  // Read before the tap: a control may disable itself in its own click (a press that acts once).
  auto* sel = expected ? expected->GetComponent<engine::Selectable>() : nullptr;
  const bool interactable = !sel || sel->IsInteractable();
  // Clearing the record keeps an earlier tap on the same control from passing for this one.
  ui->ClearLastClicked();
  engine::InputEvent down;
  down.type = engine::InputEvent::Type::PointerDown;
  down.position = engine::ui::ScreenCenter(rt);
  down.pointerId = 1000;  // its own pointer, so a held mouse button does not interfere
  engine::InputEvent up = down;
  up.type = engine::InputEvent::Type::PointerUp;
  ui->HandleEvent(down);
  ui->HandleEvent(up);
  const bool pressed = expected && ui->lastClicked() == expected;
  // A control that was disabled before the tap counts as refused, whatever the click record says.
  if (!pressed || !interactable) {
    Logger::Error("press: \"" + path + "\" did not take the tap");
    return false;
  }
  Logger::Info("press: \"" + path + "\"");
  return true;
}

}  // namespace Framework
