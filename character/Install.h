#pragma once
namespace engine {
class Engine;
}  // namespace engine

namespace Game::Scripts::Game::UIViews {
// The character screen's views (the skill page and its school switch among them), as view
// components.
void InstallCharacter(engine::Engine& engine);
}  // namespace Game::Scripts::Game::UIViews
