#include "tests/kit/TestKit.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

GameObject* FindObject(const std::string& path) {
  Engine* e = Engine::Current();
  return e ? e->scene().FindPath(path) : nullptr;
}

Button* FindButton(const std::string& path) {
  GameObject* o = FindObject(path);
  return o ? o->GetComponent<Button>() : nullptr;
}

bool PressPath(const std::string& path) {
  GameObject* o = FindObject(path);
  if (!o) {
    Log::Error("press: no object at \"" + path + "\"");
    return false;
  }
  RectTransform* rt = o->rectTransform();
  if (!rt) {
    Log::Error("press: \"" + path + "\" is not a user-interface object");
    return false;
  }
  UiSystem* ui = UiSystem::Require();
  if (!ui) return false;
  ui->Prepare();  // layouts first, so the centre is where the control is drawn
  Vector2 at = ScreenCenter(rt);
  GameObject* expected = GetEventHandler<IPointerClickHandler>(o);
  ui->ClearLastClicked();
  // A pointer id of its own, so a held mouse button does not interfere.
  constexpr int kPointer = 1000;
  InputEvent down;
  down.type = InputEvent::Type::PointerDown;
  down.position = at;
  down.pointerId = kPointer;
  InputEvent up = down;
  up.type = InputEvent::Type::PointerUp;
  ui->HandleEvent(down);
  ui->HandleEvent(up);
  if (!expected || ui->lastClicked() != expected) return false;
  // A control that ignored the click (not interactable) was not pressed.
  if (auto* sel = expected->GetComponent<Selectable>(); sel && !sel->IsInteractable()) return false;
  return true;
}

}  // namespace engine::ui
