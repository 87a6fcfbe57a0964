/*
 * A first-in, first-out pool: GetObject takes from the front of the queue, ReturnObject appends,
 * and BuildLocked makes an instance when none is waiting. New instances come from either a
 * template asset or a live prefab, whichever SetTarget set last. The mutex is not recursive, so
 * the helpers ending in Locked expect the caller to hold it already.
 */
#include "framework/Pool/SceneObjectPool.h"

#include <algorithm>

#include "engine/assets/AssetRef.h"
#include "engine/template/Template.h"
#include "framework/Pool/PoolCommon.h"
#include "framework/Utilities/Logger.h"

namespace Framework::Pool {

SceneObjectPool::SceneObjectPool(engine::GameObject* parent) : _parent(parent) {}

void SceneObjectPool::SetTarget(engine::GameObject* prefab) {
  std::lock_guard lock(Lock);
  _prefab = engine::Ref<engine::GameObject>(prefab);
  // BuildLocked looks at the asset first, so one left here would hide the new prefab. Instances
  // already waiting are kept and still handed out after a change of target.
  _template.reset();
}

void SceneObjectPool::SetTarget(std::shared_ptr<engine::Asset> templateAsset) {
  std::lock_guard lock(Lock);
  // The cast gives null for another kind of asset; as the prefab is cleared too, BuildLocked then
  // logs an error and returns null.
  _template = std::dynamic_pointer_cast<engine::TemplateAsset>(templateAsset);
  _prefab = {};
}

void SceneObjectPool::PruneLocked() {
  _inactiveInstances.EraseIf([](const engine::Ref<engine::GameObject>& r) { return !IsUsable(r); });
}

engine::GameObject* SceneObjectPool::BuildLocked(engine::GameObject* parent) {
  if (_template) return engine::Instantiate(*_template, parent).root;
  if (!IsUsable(_prefab)) {
    Utilities::Logger::Error("SceneObjectPool: no template to make an instance from");
    return nullptr;
  }
  return engine::Templates::Clone(_prefab.get(), parent);
}

engine::GameObject* SceneObjectPool::GetObject(engine::GameObject* parent) {
  std::lock_guard lock(Lock);
  engine::GameObject* instance = nullptr;
  while (!instance && !_inactiveInstances.empty()) {
    engine::Ref<engine::GameObject> next = _inactiveInstances.front();
    _inactiveInstances.pop_front();
    if (IsUsable(next)) instance = next.get();
  }
  if (!instance) {
    instance = BuildLocked(parent);
    if (!instance) return nullptr;
  }
  // A reused instance still sits under the pool's parent and is inactive, so it needs all three
  // steps; a new one passes through them as well.
  instance->SetParent(parent, false);
  instance->SetAsLastSibling();
  instance->SetActive(true);
  return instance;
}

void SceneObjectPool::ReturnObject(engine::GameObject* instance) {
  if (!IsUsable(instance)) return;
  std::lock_guard lock(Lock);
  PruneLocked();
  if (std::any_of(_inactiveInstances.begin(), _inactiveInstances.end(),
                  [instance](const engine::Ref<engine::GameObject>& r) { return r.get() == instance; }))
    return;
  // The origin is not checked, so callers must return only instances that belong to this pool.
  instance->SetParent(_parent.get(), false);
  instance->SetAsLastSibling();
  instance->SetActive(false);
  _inactiveInstances.emplace_back(instance);
}

void SceneObjectPool::Fill(size_t count) {
  std::lock_guard lock(Lock);
  // Pruning first makes the size count usable instances only: for a count of 5 with three waiting,
  // one of them destroyed, two remain and three are built.
  PruneLocked();
  while (_inactiveInstances.size() < count) {
    engine::GameObject* instance = BuildLocked(_parent.get());
    // Stops at the first failure, since the queue would not grow and the loop would never end.
    if (!instance) return;
    instance->SetActive(false);
    _inactiveInstances.emplace_back(instance);
  }
}

void SceneObjectPool::Clear() {
  std::lock_guard lock(Lock);
  while (!_inactiveInstances.empty()) {
    engine::Ref<engine::GameObject> next = _inactiveInstances.front();
    _inactiveInstances.pop_front();
    if (IsUsable(next)) engine::Destroy(next.get());
  }
}

size_t SceneObjectPool::InactiveCount() const {
  std::lock_guard lock(Lock);
  return static_cast<size_t>(std::count_if(_inactiveInstances.begin(), _inactiveInstances.end(),
                                           [](const engine::Ref<engine::GameObject>& r) { return IsUsable(r); }));
}

}  // namespace Framework::Pool
