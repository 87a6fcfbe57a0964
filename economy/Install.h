#pragma once
namespace engine {
class Engine;
}  // namespace engine

namespace Game::Scripts::Economy {
// The reward pop-up, the currency fly-in, the offline income pop-up, the chest page and opening,
// the quests, the personal goal and the sign-in, as view components.
void InstallEconomy(engine::Engine& engine);
}  // namespace Game::Scripts::Economy
