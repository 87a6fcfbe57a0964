/*
 * Decides which live enemies an instant skill reaches and calls AttackSuccess on them. The aimed
 * shapes read their values first, then check target or source, narrow the field with LiveNear and
 * apply their own test. The self shape takes no values, looks for no enemies and lays only the
 * buff.
 */
#include <cmath>

#include "actors/Enemy/EnemyBaseController.h"
#include "actors/Lead/AttackTypeHandler/AroundAttackHandler.h"
#include "actors/Lead/AttackTypeHandler/FanAttackHandler.h"
#include "actors/Lead/AttackTypeHandler/LinearAttackHandler.h"
#include "actors/Lead/AttackTypeHandler/ScopeAttackHandler.h"
#include "actors/Lead/AttackTypeHandler/SelfAttackHandler.h"
#include "actors/Lead/AttackTypeHandler/SingleAttackHandler.h"
#include "actors/Lead/LeadAttackTypeHandler.h"
#include "data/Entity/WizardEntity.h"
#include "data/Entity/WizardSkillEntity.h"
#include "engine/core/Transform.h"
#include "framework/Utilities/Utility.h"

namespace Game::Scripts::Game::Lead::AttackTypeHandler {

using Framework::Utilities::Utility;

namespace {
// Needs an enemy whose WizardGo is set, which LiveNear guarantees for its list.
engine::Vector3 PositionOf(const Enemy::EnemyBaseController& enemy) {
  return enemy.WizardGo->transform()->position();
}
}  // namespace

void SingleAttackHandler::Attack(engine::GameObject* target, const std::vector<int>& typeSkillProp) {
  // Read before the target check, so a skill lacking the value throws even when nothing is
  // targeted.
  const float reach = Utility::NormalizeDistance(Prop(typeSkillProp, 0));
  if (!target) return;
  // The search is centred on the target itself and serves to find the live controller that owns
  // that object; a target that is no live enemy takes no hit.
  for (Enemy::EnemyBaseController* enemy : LiveNear(target->transform()->position(), reach)) {
    if (enemy->WizardGo.get() != target) continue;
    AttackSuccess(*enemy->Entity);
    return;
  }
}

void LinearAttackHandler::Attack(const std::vector<int>& typeSkillProp) {
  const float length = Utility::NormalizeDistance(Prop(typeSkillProp, 0));
  const float halfWidth = Utility::NormalizeDistance(Prop(typeSkillProp, 1));
  engine::Vector3 from;
  if (!SourcePosition(from)) return;
  // SourcePosition has just returned true, so the model is there to dereference.
  const engine::GameObject& attacker = *AttackSourceRotate.get();
  for (Enemy::EnemyBaseController* enemy : LiveNear(from, length))
    if (LeadAttackTypeHandler::RectAttackJudge(attacker, *enemy->WizardGo.get(), length, halfWidth))
      AttackSuccess(*enemy->Entity);
}

void AroundAttackHandler::Attack(const std::vector<int>& typeSkillProp) {
  const float radius = Utility::NormalizeDistance(Prop(typeSkillProp, 0));
  engine::Vector3 from;
  if (!SourcePosition(from)) return;
  // Measured again from the model's position; an enemy exactly on the rim is hit.
  for (Enemy::EnemyBaseController* enemy : LiveNear(from, radius))
    if (engine::math::Distance(PositionOf(*enemy), from) <= radius) AttackSuccess(*enemy->Entity);
}

void ScopeAttackHandler::Attack(engine::GameObject* target, const std::vector<int>& typeSkillProp) {
  const float reach = Utility::NormalizeDistance(Prop(typeSkillProp, 0));
  const float radius = Utility::NormalizeDistance(Prop(typeSkillProp, 1));
  engine::Vector3 from;
  if (!target || !SourcePosition(from)) return;
  const engine::Vector3 centre = target->transform()->position();
  // Reach only decides whether the skill lands. With values 500 and 200, a target 4 units away is
  // in reach of 5, and an enemy 6 units from the lead is still hit if it stands within 2 of the
  // target. A target 6 units away stops the attack for everyone.
  if (engine::math::Distance(from, centre) > reach) return;
  for (Enemy::EnemyBaseController* enemy : LiveNear(centre, radius))
    if (engine::math::Distance(PositionOf(*enemy), centre) <= radius) AttackSuccess(*enemy->Entity);
}

void FanAttackHandler::Attack(const std::vector<int>& typeSkillProp) {
  const float radius = Utility::NormalizeDistance(Prop(typeSkillProp, 0));
  const float angle = static_cast<float>(Prop(typeSkillProp, 1));  // degrees, not scaled
  engine::Vector3 from;
  if (!SourcePosition(from)) return;
  const engine::Transform* attacker = AttackSourceRotate->transform();
  // A half disc has its own test. The angle comes from a whole number, so 180 alone falls within
  // the tolerance; 179 is off by 1 and takes the general fan test.
  const bool halfDisc = std::fabs(angle - 180.0f) < 0.1f;
  for (Enemy::EnemyBaseController* enemy : LiveNear(from, radius)) {
    const engine::Transform* attacked = enemy->WizardGo->transform();
    const bool in = halfDisc ? Utility::YesInFan180(attacker, radius, attacked)
                             : Utility::YesInFan(attacker, angle, radius, attacked);
    if (in) AttackSuccess(*enemy->Entity);
  }
}

void SelfAttackHandler::Attack() {
  WizardBase* source = AttackSource.get();
  // No model is needed, since the buff has no position to measure from.
  if (!source || !source->Entity || !Skill) return;
  LeadAttackTypeHandler::AttackBuff(*source->Entity, *Skill);
}

}  // namespace Game::Scripts::Game::Lead::AttackTypeHandler
