#pragma once
// The asset files the game reads by name rather than through the battle's templates: every
// material, every sound's header, every view template (built with the game's components), the
// settings with the advertising settings, the icon-atlas list with each atlas and its image, and
// the icon name list. Each file that cannot be read is named with what its reader logged.
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace Framework {

// Checks the files of `assetsDir`, read through the engine's asset store (which must be over the
// same folder); the engine must have the game's component registrations. One line per problem,
// "<file>: <what>"; empty when every file reads.
std::vector<std::string> CheckAssetFiles(engine::Engine& engine, const std::string& assetsDir);

}  // namespace Framework
