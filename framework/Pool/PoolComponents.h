#pragma once

namespace engine {
class Engine;
}

namespace Framework::Pool {

// Makes "ObjectPool", "PooledObject" and "VFXTag" available to the engine's templates.
void RegisterPoolComponents(engine::Engine& engine);

}  // namespace Framework::Pool
