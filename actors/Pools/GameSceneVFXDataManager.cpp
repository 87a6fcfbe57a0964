/*
 * Hands out effect objects from pools keyed by asset path and takes them back. GetObject makes a
 * path's pool on first use, stamps the path on the tag and records a fresh lease number. A return
 * reads the stamped path to find the pool again and drops the lease. Tags can also come back
 * through a route registered on the engine, which ends in the same return method.
 */
#include "actors/Pools/GameSceneVFXDataManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "framework/Manager/ResourceRequestManager.h"
#include "framework/Pool/SceneObjectExtension.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::Manager {

using Framework::Utilities::Logger;

GameSceneVFXDataManager::GameSceneVFXDataManager() {
  if (auto* eng = engine::Engine::Current())
    eng->GetOrAdd<Tags::VFXReturnRoute>().returnObject = [this](VFXTag* tag) { ReturnObject(tag); };
}

GameSceneVFXDataManager::~GameSceneVFXDataManager() {
  // The route's callback holds a bare `this`, so it is emptied here before the manager goes away.
  if (auto* eng = engine::Engine::Current())
    if (auto* route = eng->Get<Tags::VFXReturnRoute>()) route->returnObject = nullptr;
}

Framework::Pool::VFXPool* GameSceneVFXDataManager::PoolOf(const std::string& path) {
  auto it = vfxPool.find(path);
  return it == vfxPool.end() ? nullptr : it->second.get();
}

GameSceneVFXDataManager::VFXTag* GameSceneVFXDataManager::GetObject(const std::string& path) {
  auto it = vfxPool.find(path);
  if (it == vfxPool.end()) {
    auto pool = std::make_unique<Framework::Pool::VFXPool>();
    std::shared_ptr<engine::Asset> asset;
    if (auto* resources = Framework::Manager::ResourceRequestManager::Instance()) asset = resources->GetAsset(path);
    // The pool is stored even when no asset was found, and later requests reuse it without asking
    // again, so the asset must be loaded before the path's first request.
    pool->SetTarget(asset);
    it = vfxPool.emplace(path, std::move(pool)).first;
  }
  VFXTag* tag = it->second->GetObject();
  if (!tag) {
    Logger::Warning("特效不存在=>" + path);
    return nullptr;
  }
  tag->transform()->SetLocalScale(engine::Vector3(1.0f));
  tag->SetPath(path);
  tag->SetEnabled(true);
  // Counting up before storing makes the first lease 1, which leaves 0 free to mean "not handed
  // out".
  leases_[tag] = ++nextLease_;
  return tag;
}

void GameSceneVFXDataManager::ReturnObject(VFXTag* vfxTag) {
  if (!vfxTag) return;
  auto it = vfxPool.find(vfxTag->Path());
  if (it == vfxPool.end()) return;
  leases_.erase(vfxTag);
  it->second->ReturnObject(vfxTag);
}

void GameSceneVFXDataManager::ReturnObject(VFXTag* vfxTag, uint64_t lease) {
  if (!vfxTag || LeaseOf(vfxTag) != lease) return;
  ReturnObject(vfxTag);
}

uint64_t GameSceneVFXDataManager::LeaseOf(const VFXTag* vfxTag) const {
  auto it = leases_.find(vfxTag);
  return it == leases_.end() ? 0 : it->second;
}

void GameSceneVFXDataManager::CheckClear(float checkTime) {
  cheakDlayTime += checkTime;
  // The test is strict: exactly 60 does not sweep, while 59 plus 2 passes 61 to the pools and
  // restarts the count.
  if (cheakDlayTime > IntervalTime) {
    for (auto& [path, pool] : vfxPool) pool->CheakClear(cheakDlayTime);
    cheakDlayTime = 0;
  }
}

}  // namespace Game::Scripts::Game::Manager
