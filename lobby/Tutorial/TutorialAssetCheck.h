#pragma once
// The tutorial's assets: the three parts of the opening (fields bound, the closing strips named
// as the end of each part expects, the first strips at local y 0 and z 0 for the hand-over, each
// named panel with the children its reveal moves), the new-feature notice, the pointer overlay
// (its copy holder and the battle tip's gesture anchor "baquan") and the hand's and the gestures'
// effects. One line per problem, each naming the asset first.
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace Game::Scripts::Game::UIViews {

// The engine must have the asset store and the lobby's components installed; templates are built
// in its scene and destroyed again.
std::vector<std::string> CheckTutorialAssets(engine::Engine& engine);

}  // namespace Game::Scripts::Game::UIViews
