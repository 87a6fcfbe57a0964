#include "actors/Enemy/EnemyBaseController.h"

namespace Game::Scripts::Game::Enemy {

void EnemyAttackHandler::Init() { WizardMove::Init(); }
void EnemyAttackHandler::DeInit() { WizardMove::DeInit(); }
void EnemyAttackHandler::SetIDAndNumber(int id, int number, const std::vector<int>& skillList) {
  Id = id;
  Number = number;
  SkillList = skillList;
}

void EnemyHurtHandler::Init() { EnemyAttackHandler::Init(); }
void EnemyHurtHandler::DeInit() { EnemyAttackHandler::DeInit(); }

void EnemyBaseController::OnStart() { EnemyHurtHandler::OnStart(); }
void EnemyBaseController::OnStop() { EnemyHurtHandler::OnStop(); }
void EnemyBaseController::DeInit() { EnemyHurtHandler::DeInit(); }
void EnemyBaseController::InitData() { EnemyHurtHandler::InitData(); }
void EnemyBaseController::OnBirth() {}
void EnemyBaseController::Updater() {}

}  // namespace Game::Scripts::Game::Enemy
