#pragma once
// An effect of the lobby's module made under a control of a page and played.
namespace engine {
class GameObject;
}

namespace Framework::Utilities {

// The effect "assets/main/vfx/<name>" made under `parent`, named "<name>(Clone)" and its
// particles playing; null when it or the parent is missing (the asset store logs a missing one).
engine::GameObject* MakeUiEffect(const char* name, engine::GameObject* parent);

}  // namespace Framework::Utilities
