/*
 * Cells move between a caller's parent and the pool's own object: GetObject takes from the back of
 * the waiting list or clones the prefab, and ReturnObject appends to that list. The PooledObject
 * marker added at cloning decides on return whether a cell is kept or destroyed. Other code may
 * destroy a waiting cell, so entries are checked before use.
 */
#include "framework/Pool/ObjectPool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/template/FieldTable.h"
#include "framework/Pool/PoolCommon.h"
#include "framework/Pool/PooledObject.h"
#include "framework/Utilities/Logger.h"

namespace Framework::Pool {

const engine::FieldTable& ObjectPool::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<ObjectPool>().Field("prefab", &ObjectPool::prefab);
  return table;
}

void ObjectPool::Prune() {
  std::erase_if(inactiveInstances, [](const engine::Ref<engine::GameObject>& r) { return !IsUsable(r); });
}

engine::GameObject* ObjectPool::GetObject(engine::GameObject* parent) {
  engine::GameObject* instance = nullptr;
  // Destroyed entries are discarded until a usable one turns up: with A, B and a destroyed C
  // waiting, C is dropped, B is handed out and A stays.
  while (!instance && !inactiveInstances.empty()) {
    engine::Ref<engine::GameObject> last = inactiveInstances.back();
    inactiveInstances.pop_back();
    if (IsUsable(last)) instance = last.get();
  }
  if (!instance) {
    if (!IsUsable(prefab)) {
      Utilities::Logger::Error("ObjectPool on " + (gameObject() ? gameObject()->name() : std::string("?")) +
                               ": no cell template");
      return nullptr;
    }
    instance = engine::Templates::Clone(prefab.get(), parent);
    if (!instance) return nullptr;
    // Without this marker ReturnObject would take the cell for a foreign one and destroy it.
    instance->AddComponent<PooledObject>()->pool = engine::Ref<ObjectPool>(this);
  }
  instance->SetParent(parent, false);
  instance->SetAsLastSibling();
  instance->SetActive(true);
  return instance;
}

void ObjectPool::ReturnObject(engine::GameObject* instance) {
  if (!IsUsable(instance)) return;
  Prune();
  // A second entry for the same cell would let two GetObject calls hand out one object to two
  // users.
  if (std::any_of(inactiveInstances.begin(), inactiveInstances.end(),
                  [instance](const engine::Ref<engine::GameObject>& r) { return r.get() == instance; }))
    return;
  PooledObject* marker = instance->GetComponent<PooledObject>();
  if (marker && marker->pool.get() == this) {
    instance->SetParent(gameObject(), false);
    instance->SetAsLastSibling();
    instance->SetActive(false);
    inactiveInstances.emplace_back(instance);
    return;
  }
  engine::Log::Warning(instance->name() + " was returned to a pool it wasn't spawned from! Destroying.");
  engine::Destroy(instance);
}

size_t ObjectPool::InactiveCount() const {
  return static_cast<size_t>(std::count_if(inactiveInstances.begin(), inactiveInstances.end(),
                                           [](const engine::Ref<engine::GameObject>& r) { return IsUsable(r); }));
}

}  // namespace Framework::Pool
