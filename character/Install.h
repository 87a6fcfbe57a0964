#pragma once
namespace engine {
class Engine;
}  // namespace engine

namespace Game::Scripts::Game::UIViews {
// The character screen with its tabs, the paper doll and the worn-item cells, and the skill page
// with its school switch, as view components.
void InstallCharacter(engine::Engine& engine);
}  // namespace Game::Scripts::Game::UIViews
