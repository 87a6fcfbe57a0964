#pragma once
// The battle's particle effects, one pool per asset path, swept for idle effects once a minute.
// Each effect handed out carries a lease: a holder gives it back with its lease, so an effect
// that has meanwhile gone back and been handed to another fighter is not taken from that one.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "framework/Common/SingletonManager.h"
#include "framework/Pool/VFXPool.h"

namespace Game::Scripts::Game::Manager {

class GameSceneVFXDataManager final : public Framework::Common::SingletonManager<GameSceneVFXDataManager> {
 public:
  using VFXTag = Tags::VFXTag;
  static constexpr float IntervalTime = 60.0f;

  GameSceneVFXDataManager();
  ~GameSceneVFXDataManager();

  // An effect of the path, active at the scene root with its marker enabled; null, with the
  // warning "特效不存在=>" and the path, when the path has no preloaded asset.
  VFXTag* GetObject(const std::string& path);
  // Back to the pool of its path; ignored without a pool.
  void ReturnObject(VFXTag* vfxTag);
  // Back only while `lease` is still the effect's current lease.
  void ReturnObject(VFXTag* vfxTag, uint64_t lease);
  // The lease the effect was last handed out with; 0 for one not handed out.
  uint64_t LeaseOf(const VFXTag* vfxTag) const;
  void CheckClear(float checkTime);

  size_t PoolCount() const { return vfxPool.size(); }
  Framework::Pool::VFXPool* PoolOf(const std::string& path);
  float CheckDelayTime() const { return cheakDlayTime; }

 private:
  std::map<std::string, std::unique_ptr<Framework::Pool::VFXPool>, std::less<>> vfxPool;
  float cheakDlayTime = 0;
  std::unordered_map<const VFXTag*, uint64_t> leases_;
  uint64_t nextLease_ = 0;
};

}  // namespace Game::Scripts::Game::Manager
