#pragma once
// The battle library's part of the start-up: its module and its start-up steps.
namespace engine {
class Engine;
}

namespace Game::Scripts::Game::Manager {

// Installs the battle coordinator as module 1 of the application root and adds the battle's
// lobby start-up steps. Once per engine, before the start scene is built.
void InstallBattle(engine::Engine& engine);

}  // namespace Game::Scripts::Game::Manager
