#include "battle/Manager/GameSceneTerrainDataManager.h"

#include "battle/Tags/SceneTags.h"

namespace Game::Scripts::Game::Manager {

void GameSceneTerrainDataManager::Load(int, Completion onComplete, std::shared_ptr<void> data) {
  if (onComplete) onComplete(std::move(data));
}
void GameSceneTerrainDataManager::UnLoad() {}
Tags::MapInfoTag* GameSceneTerrainDataManager::GetCurrentLevelJump(int) const { return nullptr; }
std::vector<Tags::EnemyBirthPointTag*> GameSceneTerrainDataManager::GetEnemyBirthPointTags(int) { return {}; }
Tags::LeadBirthPointTag* GameSceneTerrainDataManager::GetLeadBirthPointTag() const { return _leadBirthPointTag.get(); }
Tags::GuardPointTag* GameSceneTerrainDataManager::GetGuardPointTag() const { return _guardPointTag.get(); }
Tags::NextTowerPointTag* GameSceneTerrainDataManager::GetNextTowerPointTag() const { return _nextTowerPointTag.get(); }
void GameSceneTerrainDataManager::SetGuardHpValue(int) {}
void GameSceneTerrainDataManager::UpdateValue() {}

}  // namespace Game::Scripts::Game::Manager
