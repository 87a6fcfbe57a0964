#pragma once
// Bringing the game up: every library's components, modules and start-up steps, and the start
// scene.
#include <string>

namespace engine {
class Engine;
}

namespace Framework {

// Installs every library into the engine, bottom layer first. Once per engine, before the start
// scene is built.
void InstallGame(engine::Engine& engine);

constexpr const char* kStartScenePath = "assets/scenes/Start";

// Instantiates the start scene (the root "Start" holding the launcher and the view root) from
// the asset store. False, with the reason logged, when the scene cannot be built.
bool LoadStartScene(const std::string& path = kStartScenePath);

}  // namespace Framework
