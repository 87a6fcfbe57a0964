/*
 * Holds the steps the hit shapes share: remembering the attacker, reading shape values, gathering
 * candidates and applying the hit. SetAttackSource and SetSkill come before an attack. Without a
 * skill SkillProps throws, while without a model SourcePosition returns false and the shape can
 * give up quietly.
 */
#include "actors/Lead/AttackTypeHandler/BaseAttackHandler.h"

#include <stdexcept>
#include <string>

#include "actors/Enemy/EnemyBaseController.h"
#include "actors/Lead/LeadAttackTypeHandler.h"
#include "data/Entity/WizardEntity.h"
#include "data/Entity/WizardSkillEntity.h"
#include "engine/core/Transform.h"

namespace Game::Scripts::Game::Lead::AttackTypeHandler {

void BaseAttackHandler::SetAttackSource(WizardBase* src) {
  AttackSource = engine::Ref<WizardBase>(src);
  engine::GameObject* model = src ? src->WizardGo.get() : nullptr;
  // A lead without a separate model object is placed by the object its component sits on.
  if (!model && src) model = src->gameObject();
  AttackSourceRotate = engine::Ref<engine::GameObject>(model);
}

void BaseAttackHandler::AttackSuccess(Unit& enemy) {
  WizardBase* source = AttackSource.get();
  Unit::AttackExecute(source ? source->Entity.get() : nullptr, &enemy, Skill ? Skill->mCsvSkill : nullptr);
  AttackBuff(enemy);
}

void BaseAttackHandler::AttackBuff(Unit& enemyEntity) {
  if (Skill) LeadAttackTypeHandler::AttackBuff(enemyEntity, *Skill);
}

void BaseAttackHandler::Destroy() {
  // Ends the run but not the handler, which keeps its source and skill and can be started again.
  IsRun = false;
  if (engine::GameObject* drawn = go.get())
    if (!drawn->IsDestroying()) engine::Destroy(drawn);
  go = {};
}

const std::vector<int>& BaseAttackHandler::SkillProps() const {
  if (!Skill) throw std::out_of_range("hit shape started without a skill");
  return Skill->typeSkillProp;
}

int BaseAttackHandler::Prop(const std::vector<int>& typeSkillProp, size_t index) const {
  // With two values given, index 2 throws and the message reads "shape value 2 missing (2 given)".
  if (index >= typeSkillProp.size())
    throw std::out_of_range("skill " + std::to_string(Skill ? Skill->skillId : 0) + ": shape value " +
                            std::to_string(index) + " missing (" + std::to_string(typeSkillProp.size()) + " given)");
  return typeSkillProp[index];
}

bool BaseAttackHandler::SourcePosition(engine::Vector3& position) const {
  const engine::GameObject* model = AttackSourceRotate.get();
  if (!model) return false;
  position = model->transform()->position();
  return true;
}

BaseAttackHandler::EnemyList BaseAttackHandler::LiveNear(const engine::Vector3& position, float distance) {
  EnemyList live;
  // These checks let the shapes use WizardGo and Entity of a listed enemy without testing them
  // again.
  for (Enemy::EnemyBaseController* enemy : StrikeTargets::EnemiesNear(position, distance))
    if (enemy && enemy->WizardStateEntity && enemy->WizardStateEntity->IsLive && enemy->WizardGo && enemy->Entity)
      live.push_back(enemy);
  return live;
}

}  // namespace Game::Scripts::Game::Lead::AttackTypeHandler
