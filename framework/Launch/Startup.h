#pragma once
// Bringing the framework up: its components for templates, and the start scene.
#include <string>

namespace Framework {

// Registers every framework component under its template name (and the engine's UI controls).
void RegisterFrameworkComponents();

constexpr const char* kStartScenePath = "assets/scenes/Start";

// Instantiates the start scene (the root "Start" holding the launcher and the view root) from
// the asset store. False, with the reason logged, when the scene cannot be built.
bool LoadStartScene(const std::string& path = kStartScenePath);

}  // namespace Framework
