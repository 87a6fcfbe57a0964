#include "actors/Manager/GameSceneLeadDataManager.h"

#include "actors/Lead/LeadBaseController.h"
#include "data/Entity/WizardEntity.h"

namespace Game::Scripts::Game::Manager {

void GameSceneLeadDataManager::Load(int, Completion onComplete, std::shared_ptr<void> data) {
  if (onComplete) onComplete(std::move(data));
}
void GameSceneLeadDataManager::SetEntity(bool) {}
void GameSceneLeadDataManager::SetCamera() {}
void GameSceneLeadDataManager::GameStart() {}
void GameSceneLeadDataManager::GameResume() {}
void GameSceneLeadDataManager::GameStop() {}
void GameSceneLeadDataManager::Rebirth() {}
void GameSceneLeadDataManager::TickLead() {}
void GameSceneLeadDataManager::UnLoad() {}
engine::GameObject* GameSceneLeadDataManager::GetTracePoint() { return nullptr; }
void GameSceneLeadDataManager::UpdateUsedPoint(const engine::GameObject*, bool) {}
engine::GameObject* GameSceneLeadDataManager::GetTarget() const { return m_lead.get(); }
WizardBase* GameSceneLeadDataManager::GetWizardBase() const { return _leadBaseController.get(); }
BodyMask* GameSceneLeadDataManager::GetWizardBodyMask() const { return nullptr; }
std::shared_ptr<Scripts::Entity::WizardEntity> GameSceneLeadDataManager::GetWizardEntity() const { return nullptr; }
bool GameSceneLeadDataManager::GetTargetDistance(const engine::Vector3&, float) const { return false; }

}  // namespace Game::Scripts::Game::Manager
