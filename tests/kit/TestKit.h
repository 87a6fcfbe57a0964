#pragma once
// Pressing controls by path, for tests and scripted runs. A press goes through the raycast like a
// touch, so a covered or hidden control is not pressed.
#include <string>

namespace engine {
class Button;
class GameObject;
namespace ui {

// The object at a slash path from the scene roots ("MainBottomView/Bar/Btn"); null when absent.
GameObject* FindObject(const std::string& path);
Button* FindButton(const std::string& path);
// Injects a pointer down and up at the centre of the object's rectangle and processes them at
// once; true when the click reached the object (or the ancestor that handles its clicks).
bool PressPath(const std::string& path);

}  // namespace ui
}  // namespace engine
