#include "actors/Manager/GameSceneEnemyDataManager.h"

#include "actors/Enemy/EnemyBaseController.h"
#include "data/DataConfig/CsvRows.h"
#include "data/Entity/WizardEntity.h"

namespace Game::Scripts::Game::Manager {

void GameSceneEnemyDataManager::Init() {}
void GameSceneEnemyDataManager::Deinit() {}
void GameSceneEnemyDataManager::Load(const Framework::DataConfig::CsvTower&, Completion onComplete,
                                     std::shared_ptr<void> data) {
  if (onComplete) onComplete(std::move(data));
}
void GameSceneEnemyDataManager::UnLoad() {}
void GameSceneEnemyDataManager::GenerateEnemy() {}
void GameSceneEnemyDataManager::UpdateEnemyBirthPointTags(int, bool) {}
void GameSceneEnemyDataManager::GeneratorLineShouWei() {}
void GameSceneEnemyDataManager::TickEnemies() {}
void GameSceneEnemyDataManager::StopGame() {}
void GameSceneEnemyDataManager::ResumeGame() {}
std::shared_ptr<Scripts::Entity::WizardEntity> GameSceneEnemyDataManager::GetWizardEntity(int) const { return nullptr; }
engine::GameObject* GameSceneEnemyDataManager::FindAttackLatestTarget(const engine::Vector3& p) const {
  return GetLatestEnemyByPosition(p);
}
engine::GameObject* GameSceneEnemyDataManager::GetLatestEnemyByPosition(const engine::Vector3&) const { return nullptr; }
GameSceneEnemyDataManager::EnemyList GameSceneEnemyDataManager::GetEnemyList() const { return {}; }
GameSceneEnemyDataManager::EnemyList GameSceneEnemyDataManager::GetEnemyList(const engine::Vector3&, float) const {
  return {};
}
int GameSceneEnemyDataManager::GetActiveEnemyLiveList() const { return 0; }
int GameSceneEnemyDataManager::GetEnemyLiveList() const { return 0; }
void GameSceneEnemyDataManager::DestroyObj(int, int) {}

}  // namespace Game::Scripts::Game::Manager
