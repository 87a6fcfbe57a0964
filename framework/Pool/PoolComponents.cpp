#include "framework/Pool/PoolComponents.h"

#include "engine/template/Template.h"
#include "framework/Pool/ObjectPool.h"
#include "framework/Pool/PooledObject.h"
#include "framework/Pool/VFXTag.h"

namespace Framework::Pool {

void RegisterPoolComponents() {
  engine::ComponentRegistry::Register<ObjectPool>("ObjectPool");
  engine::ComponentRegistry::Register<PooledObject>("PooledObject");
  engine::ComponentRegistry::Register<Game::Scripts::Game::Tags::VFXTag>("VFXTag");
}

}  // namespace Framework::Pool
