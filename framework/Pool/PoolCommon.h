#pragma once
// What the pools agree on about their instances.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Framework::Pool {

// An instance a pool may still hand out: not destroyed, and no destroy is pending for it. Pools
// never trust a waiting instance blindly, since any code may destroy a scene object.
inline bool IsUsable(const engine::GameObject* object) { return object && !object->IsDestroying(); }
inline bool IsUsable(const engine::Ref<engine::GameObject>& ref) { return IsUsable(ref.get()); }

}  // namespace Framework::Pool
