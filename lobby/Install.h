#pragma once
// The lobby library's part of the start-up: its view components and its start-up steps.
namespace engine {
class Engine;
}

namespace Game::Scripts::Game::UIViews {

// Registers the lobby's components for templates and adds its lobby start-up steps. Once per
// engine, before the start scene is built.
void InstallLobby(engine::Engine& engine);

}  // namespace Game::Scripts::Game::UIViews
