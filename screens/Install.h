#pragma once
// The screens' floor part of the start-up: the components every screen library uses.
namespace engine {
class Engine;
}

namespace Game::Scripts::Game::UIViews {

// Registers the item cells, the item tip and the battle's result screens for templates, and
// installs the handlers of the battle flow's confirm dialogs. Once per engine, before the screen
// libraries above it install theirs.
void InstallScreens(engine::Engine& engine);

}  // namespace Game::Scripts::Game::UIViews
