#pragma once
// The game data's part of the start-up: its lobby start-up steps.
namespace engine {
class Engine;
}

namespace Framework::DataSource {

// Adds the player data's lobby start-up steps. Once per engine, before the start scene is built.
void InstallData(engine::Engine& engine);

}  // namespace Framework::DataSource
