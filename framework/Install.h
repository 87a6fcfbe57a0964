#pragma once
// The framework's part of the start-up: its components (and the engine's controls) for templates.
namespace engine {
class Engine;
}

namespace Framework {

// Registers the engine's user-interface controls and every framework component under its
// template name. Once per engine, before the start scene is built.
void InstallFramework(engine::Engine& engine);

}  // namespace Framework
