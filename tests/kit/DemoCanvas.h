#pragma once
namespace engine {
class GameObject;
namespace ui {
// A small test canvas (a panel with a Chinese title, a button, a toggle group, a slider and a few
// filled images) for a run that has no views yet. Returns its root.
GameObject* BuildDemoCanvas();
}  // namespace ui
}  // namespace engine
