#pragma once
// The battle's asset checker: builds every template the configuration and the battle code reach
// (fighters, their clip sets, maps, effects, goods, views, the camera rigs) and lists what is
// missing, one line per problem, each naming the asset first.
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace Game::Scripts::Game::Check {

// The fighters' clip-event vocabulary: the functions the clip receivers answer.
const std::vector<std::string>& ClipEventFunctions();

// Checks the assets of the engine's asset store against the configuration "Csv/csv" in it. The
// engine must have the store and the game's component registrations installed; templates are
// built in its scene and destroyed again. An empty result means the assets are complete.
std::vector<std::string> CheckBattleAssets(engine::Engine& engine);

}  // namespace Game::Scripts::Game::Check
