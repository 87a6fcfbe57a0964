#pragma once
// Names the pool that made an instance, so the instance can only go back where it came from.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Framework::Pool {

class ObjectPool;

class PooledObject : public engine::Component {
 public:
  engine::Ref<ObjectPool> pool;
};

}  // namespace Framework::Pool
