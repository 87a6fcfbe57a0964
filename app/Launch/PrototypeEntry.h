#pragma once
// Entering the map prototype from the command line: once the lobby start-up has run, the lobby's
// bars hide and the prototype's scene is placed, entered with a tower ("EnterMapByTower"); or the
// runner's test scene, or a random chain of map pieces.
#include <string>

namespace engine {
class Engine;
}

namespace Framework {

inline constexpr const char* kPrototypeScene = "assets/prototype/PrototypeMap";
inline constexpr const char* kPrototypeRunnerScene = "assets/prototype/PrototypeRunner";
inline constexpr const char* kPrototypeChainScene = "assets/prototype/PrototypeChain";

// `what`: a tower id, "runner" or "chain".
void InstallPrototypeEntry(engine::Engine& engine, const std::string& what);

}  // namespace Framework
