/*
 * Turns dragging off by raising the interface's drag threshold and on by restoring the saved one.
 * Start saves that value and makes this controller the one Instance returns.
 */
#include "framework/Widgets/EventSystemCtrl.h"

#include <climits>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/UiSystem.h"

namespace {
// The engine's current controller.
struct Current {
  engine::Ref<EventSystemCtrl> ctrl;
};
}  // namespace

EventSystemCtrl* EventSystemCtrl::Instance() {
  engine::Engine* eng = engine::Engine::Current();
  const Current* c = eng ? eng->Get<Current>() : nullptr;
  return c ? c->ctrl.get() : nullptr;
}

void EventSystemCtrl::Start() {
  mEventSystem = engine()->Get<engine::UiSystem>();
  if (mEventSystem) defaultDragThreshold = mEventSystem->dragThreshold;
  engine()->GetOrAdd<Current>().ctrl = this;
}

void EventSystemCtrl::OnDestroy() {
  // The threshold belongs to the interface system, so it must be restored before this controller
  // goes, or dragging would stay off.
  if (!bEnable) SetDragEnable(true);
}

void EventSystemCtrl::SetDragEnable(bool value) {
  if (value == bEnable) return;
  bEnable = value;
  if (mEventSystem) mEventSystem->dragThreshold = value ? defaultDragThreshold : INT_MAX;
}
