/*
 * Each query looks up the running engine's service anew, takes its answer if the matching function
 * is set and otherwise asks the manager; nothing is cached, so a service added or removed counts
 * from the next call.
 */
#include "actors/Bullet/StrikeTargets.h"

#include "actors/Enemy/EnemyBaseController.h"
#include "actors/Manager/GameSceneEnemyDataManager.h"
#include "actors/Manager/GameSceneLeadDataManager.h"
#include "engine/core/Engine.h"

namespace Game::Scripts::Game {

namespace {
const StrikeTargets* Installed() {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? eng->Get<StrikeTargets>() : nullptr;
}
}  // namespace

StrikeTargets::EnemyList StrikeTargets::EnemiesNear(const engine::Vector3& position, float distance) {
  EnemyList list;
  EnemiesNear(position, distance, list);
  return list;
}

void StrikeTargets::EnemiesNear(const engine::Vector3& position, float distance, EnemyList& out) {
  // Cleared first, so with neither service nor manager the caller gets an empty list, not the last
  // call's enemies.
  out.clear();
  if (const StrikeTargets* own = Installed(); own && own->enemiesNear) {
    out = own->enemiesNear(position, distance);
    return;
  }
  if (auto* enemies = Manager::GameSceneEnemyDataManager::Instance()) enemies->GetEnemyList(position, distance, out);
}

bool StrikeTargets::LeadWithin(const engine::Vector3& position, float distance) {
  if (const StrikeTargets* own = Installed(); own && own->leadWithin) return own->leadWithin(position, distance);
  auto* lead = Manager::GameSceneLeadDataManager::Instance();
  // Without a lead manager the answer is false, so nothing is hit.
  return lead && lead->GetTargetDistance(position, distance);
}

}  // namespace Game::Scripts::Game
