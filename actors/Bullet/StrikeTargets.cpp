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
  if (const StrikeTargets* own = Installed(); own && own->enemiesNear) return own->enemiesNear(position, distance);
  auto* enemies = Manager::GameSceneEnemyDataManager::Instance();
  return enemies ? enemies->GetEnemyList(position, distance) : EnemyList{};
}

bool StrikeTargets::LeadWithin(const engine::Vector3& position, float distance) {
  if (const StrikeTargets* own = Installed(); own && own->leadWithin) return own->leadWithin(position, distance);
  auto* lead = Manager::GameSceneLeadDataManager::Instance();
  return lead && lead->GetTargetDistance(position, distance);
}

}  // namespace Game::Scripts::Game
