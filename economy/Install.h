#pragma once
namespace engine {
class Engine;
}  // namespace engine

namespace Game::Scripts::Economy {
// The reward pop-up, the currency fly-in and the offline income pop-up, as view components.
void InstallEconomy(engine::Engine& engine);
}  // namespace Game::Scripts::Economy
