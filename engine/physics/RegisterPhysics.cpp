/*
 * Ties each component type to the name templates use for it; the abstract Collider base is left
 * out because only concrete shapes can be made.
 */
#include "engine/physics/RegisterPhysics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/template/Template.h"

namespace engine {

void RegisterPhysicsComponents(Engine& engine) {
  auto& registry = ComponentRegistry::Of(engine);
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<SphereCollider>("SphereCollider");
  registry.Register<CapsuleCollider>("CapsuleCollider");
  registry.Register<Rigidbody>("Rigidbody");
}

}  // namespace engine
