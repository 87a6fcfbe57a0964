/*
 * Ties each pooling component type to the name templates use for it, in the given engine's
 * registry; a renamed entry would no longer match templates that use the old name.
 */
#include "framework/Pool/PoolComponents.h"

#include "engine/template/Template.h"
#include "framework/Pool/ObjectPool.h"
#include "framework/Pool/PooledObject.h"
#include "framework/Pool/VFXTag.h"

namespace Framework::Pool {

void RegisterPoolComponents(engine::Engine& engine) {
  auto& registry = engine::ComponentRegistry::Of(engine);
  registry.Register<ObjectPool>("ObjectPool");
  registry.Register<PooledObject>("PooledObject");
  registry.Register<Game::Scripts::Game::Tags::VFXTag>("VFXTag");
}

}  // namespace Framework::Pool
