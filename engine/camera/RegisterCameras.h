#pragma once
namespace engine {
class Engine;
// Makes the camera rigs, the brain, paths, carts and impulse sources known to templates by name.
void RegisterCameraComponents(Engine& engine);
}  // namespace engine
