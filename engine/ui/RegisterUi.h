#pragma once
namespace engine {
class Engine;
// Registers every user-interface control (and the camera and visual marker) for the engine's templates.
void RegisterUiComponents(Engine& engine);
}  // namespace engine
