#pragma once
// What the map markers (below the fighters' library) take from the battle's pools: the guarded
// point's life bar comes from the life-bar pool, and the areas of a multi-area map start, stop and
// wake the lead and the enemies through the lead's and the enemies' managers.
namespace engine {
class Engine;
}

namespace Game::Scripts::Game::Manager {

void InstallSceneMarkerRoutes(engine::Engine& engine);

}  // namespace Game::Scripts::Game::Manager
