#pragma once
// The skill manual views: the chance dialog, the manual-skill panel with its buttons and the
// big-skill banner, with the record of the lead's last big skill the banner shows.
namespace engine {
class Engine;
}

namespace Game::Scripts::Game::UIViews {

void InstallManualViews(engine::Engine& engine);

}  // namespace Game::Scripts::Game::UIViews
