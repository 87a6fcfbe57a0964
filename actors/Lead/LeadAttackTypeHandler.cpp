#include "actors/Lead/LeadAttackTypeHandler.h"

#include "actors/Enemy/EnemyBaseController.h"

namespace Game::Scripts::Game::Lead {

using EnemyList = LeadAttackTypeHandler::EnemyList;

EnemyList LeadAttackTypeHandler::RectAttack(WizardBase&, const Skill&, float, float) { return {}; }
EnemyList LeadAttackTypeHandler::GetAroundAttackList(WizardBase&, const Skill&, float) { return {}; }
EnemyList LeadAttackTypeHandler::AroundAttack(WizardBase&, const Skill&, float) { return {}; }
EnemyList LeadAttackTypeHandler::ScopeAroundAttack(WizardBase&, const engine::Vector3&, const Skill&, float, float) {
  return {};
}
EnemyList LeadAttackTypeHandler::FanAttack(WizardBase&, const Skill&, float, float) { return {}; }
bool LeadAttackTypeHandler::CircleAttack(const engine::GameObject&, const engine::Vector3&, float) { return false; }
bool LeadAttackTypeHandler::RectAttackJudge(const engine::GameObject&, const engine::GameObject&, float, float) {
  return false;
}
void LeadAttackTypeHandler::AttackSuccess(WizardBase&, Unit&, const Skill&) {}
void LeadAttackTypeHandler::AttackBuff(Unit&, const Skill&) {}

}  // namespace Game::Scripts::Game::Lead
