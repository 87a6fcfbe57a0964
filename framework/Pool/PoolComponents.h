#pragma once

namespace Framework::Pool {

// Makes "ObjectPool", "PooledObject" and "VFXTag" available to templates.
void RegisterPoolComponents();

}  // namespace Framework::Pool
