#pragma once
namespace engine {
class Engine;
}

namespace Game::Scripts::Game {
// Makes the fighters' markers and views available to the engine's templates.
void InstallActors(engine::Engine& engine);
}  // namespace Game::Scripts::Game
