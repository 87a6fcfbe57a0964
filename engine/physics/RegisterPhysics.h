#pragma once
namespace engine {
class Engine;
// Makes the colliders and the rigid body known to templates by name.
void RegisterPhysicsComponents(Engine& engine);
}  // namespace engine
