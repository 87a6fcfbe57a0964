#pragma once
// The sprite-name check: every sprite name that the configuration (item and unit icons, story
// portraits), the templates (images, world markers and the views' sprite fields) or the code's own
// names use must be held by an atlas of the icon list; one line per name that none holds, each
// naming where the name comes from first.
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace Game::Scripts::Game::Check {

// A sprite name the code uses, and where (for the report).
struct CodeSprite {
  std::string name;
  std::string usedBy;
};

// Checks against the atlases listed in "assets/config/atlasicon" of the engine's asset store.
std::vector<std::string> CheckSpriteNames(engine::Engine& engine, const std::vector<CodeSprite>& codeNames);

}  // namespace Game::Scripts::Game::Check
