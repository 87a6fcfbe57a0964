/*
 * Queues effects by their marker component, which also resets and disposes of them. GetObject
 * reuses the front entry or builds a new effect and renews the idle budget; ReturnObject resets
 * the effect and appends it. The budget runs down only through CheakClear, so its caller must keep
 * passing in the elapsed time.
 */
#include "framework/Pool/VFXPool.h"

#include <algorithm>

#include "engine/assets/AssetRef.h"
#include "engine/template/Template.h"
#include "framework/Pool/PoolCommon.h"
#include "framework/Pool/SceneObjectExtension.h"
#include "framework/Utilities/Logger.h"

namespace Framework::Pool {

namespace {
bool Usable(const VFXPool::VFXTag* tag) {
  // A disposed marker is refused even if its object still exists.
  return tag && !tag->IsDestroying() && !tag->IsDisposed() && IsUsable(tag->gameObject());
}
bool Usable(const engine::Ref<VFXPool::VFXTag>& ref) { return Usable(ref.get()); }
}  // namespace

void VFXPool::SetTarget(engine::GameObject* prefab) {
  std::lock_guard lock(Lock);
  _prefab = engine::Ref<engine::GameObject>(prefab);
  _template.reset();
}

void VFXPool::SetTarget(std::shared_ptr<engine::Asset> templateAsset) {
  std::lock_guard lock(Lock);
  _template = std::dynamic_pointer_cast<engine::TemplateAsset>(templateAsset);
  _prefab = {};
}

VFXPool::VFXTag* VFXPool::GetObject() {
  std::lock_guard lock(Lock);
  // Tested before the queue, so without a template even waiting effects are not handed out.
  if (!_template && !IsUsable(_prefab)) return nullptr;
  VFXTag* marker = nullptr;
  while (!marker && !_inactiveInstances.empty()) {
    engine::Ref<VFXTag> next = _inactiveInstances.front();
    _inactiveInstances.pop_front();
    if (Usable(next)) marker = next.get();
  }
  if (!marker) {
    engine::GameObject* instance =
        _template ? engine::Instantiate(*_template, nullptr).root : engine::Templates::Clone(_prefab.get(), nullptr);
    if (!instance) return nullptr;
    // A template may already carry the marker; it is added only where absent.
    marker = Utilities::SceneObjectExtension::AddOrGetComponent<VFXTag>(instance);
  }
  marker->gameObject()->SetActive(true);
  // Returning an effect does not renew the budget, so time an effect spends in use counts as idle
  // too.
  getTime = kIdleSeconds;
  return marker;
}

void VFXPool::ReturnObject(VFXTag* marker) {
  if (!Usable(marker)) return;
  std::lock_guard lock(Lock);
  _inactiveInstances.EraseIf([](const engine::Ref<VFXTag>& r) { return !Usable(r); });
  // Leaves a waiting effect as it is, so it is neither reset again nor queued twice.
  if (std::any_of(_inactiveInstances.begin(), _inactiveInstances.end(),
                  [marker](const engine::Ref<VFXTag>& r) { return r.get() == marker; }))
    return;
  marker->ResetVFX();
  engine::GameObject* go = marker->gameObject();
  go->SetParent(nullptr);
  go->SetActive(false);
  _inactiveInstances.emplace_back(marker);
}

void VFXPool::ClearLocked() {
  while (!_inactiveInstances.empty()) {
    engine::Ref<VFXTag> next = _inactiveInstances.front();
    _inactiveInstances.pop_front();
    if (Usable(next)) next->Dispose();
  }
}

void VFXPool::Clear() {
  std::lock_guard lock(Lock);
  ClearLocked();
}

bool VFXPool::CheakClear(float elapsed) {
  std::lock_guard lock(Lock);
  getTime -= elapsed;
  // Zero is not enough: three calls of 60 seconds bring 180 down to 0 and keep the pool, and the
  // next positive step empties it. The answer is true even when nothing was waiting.
  if (getTime < 0.0f) {
    ClearLocked();
    getTime = kIdleSeconds;
    return true;
  }
  return false;
}

float VFXPool::IdleBudget() const {
  std::lock_guard lock(Lock);
  return getTime;
}

size_t VFXPool::InactiveCount() const {
  std::lock_guard lock(Lock);
  // Destroyed entries stay queued until a later call drops them, so this can be less than the
  // queue's size.
  return static_cast<size_t>(
      std::count_if(_inactiveInstances.begin(), _inactiveInstances.end(), [](const auto& r) { return Usable(r); }));
}

}  // namespace Framework::Pool
