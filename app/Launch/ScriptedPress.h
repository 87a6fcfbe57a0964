#pragma once
// Scripted taps for headless runs: a pointer down and up at the centre of a control, through the
// raycast as a touch would be, so a covered or hidden control is not pressed.
#include <string>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Framework {
// True when the tap reached the control at the slash path from the scene roots (or the ancestor
// that handles its clicks); a missing path or a refused tap is logged.
bool PressScenePath(engine::Engine& engine, const std::string& path);
// The same tap on a control found otherwise; `name` names it in the log (its object's name when
// empty).
bool PressSceneObject(engine::Engine& engine, engine::GameObject* control, const std::string& name = "");
// True when a tap at the control's centre would reach it now (nothing covers it); nothing is pressed.
bool TapReaches(engine::GameObject* control);
}  // namespace Framework
