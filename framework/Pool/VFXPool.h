#pragma once
// Reuses particle effects of one template, the one that waited longest first, and empties itself
// once it has gone unused for three minutes. Every operation holds the pool's own lock.
#include <mutex>

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "framework/Pool/WaitingQueue.h"
#include "framework/Pool/VFXTag.h"

namespace Framework::Pool {

class VFXPool {
 public:
  using VFXTag = Game::Scripts::Game::Tags::VFXTag;
  static constexpr float kIdleSeconds = 180.0f;

  VFXPool() = default;

  void SetTarget(engine::GameObject* prefab);
  // The effect's template asset (the preloaded asset of its path); anything else, or null, leaves
  // the pool without a template. New effects are built from it, so no prototype's hooks run.
  void SetTarget(std::shared_ptr<engine::Asset> templateAsset);
  // The oldest waiting effect, or a new copy with its marker; active, at the scene root unless it
  // was placed before. Null without a usable template (the idle budget is then left alone).
  VFXTag* GetObject();
  // Rewinds the effect, moves it to the scene root and parks it inactive. Returning a waiting
  // effect again, or one already destroyed, changes nothing.
  void ReturnObject(VFXTag* marker);
  // Destroys every waiting effect.
  void Clear();
  // Drains the idle budget by `elapsed` seconds; once it falls below zero the pool is emptied,
  // the budget restored, and the answer is true.
  bool CheakClear(float elapsed);

  float IdleBudget() const;
  size_t InactiveCount() const;

 private:
  void ClearLocked();

  mutable std::mutex Lock;
  engine::Ref<engine::GameObject> _prefab;
  std::shared_ptr<engine::TemplateAsset> _template;
  WaitingQueue<engine::Ref<VFXTag>> _inactiveInstances;
  float getTime = kIdleSeconds;
};

}  // namespace Framework::Pool
