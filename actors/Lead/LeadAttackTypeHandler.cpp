/*
 * Resolves a melee or area attack into the list of enemies it reaches. Each public shape supplies
 * a geometric test to one shared filter, which gathers candidates around the attacker, drops those
 * that are dead or fail the test, and, when given a skill, deals damage and then lays the skill's
 * buff as it goes. The list is therefore a record of enemies already struck, except for the
 * selection-only shape, which leaves them untouched. No state is kept between calls; the caller's
 * vector is the sole buffer.
 */
#include "actors/Lead/LeadAttackTypeHandler.h"

#include <cmath>
#include <memory>
#include <string>

#include "actors/Bullet/StrikeTargets.h"
#include "actors/Enemy/EnemyBaseController.h"
#include "data/DataConfig/DataManager.h"
#include "data/Entity/WizardBuffEntity.h"
#include "data/Entity/WizardEntity.h"
#include "data/Entity/WizardSkillEntity.h"
#include "engine/core/Transform.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utility.h"

namespace Game::Scripts::Game::Lead {

using EnemyList = LeadAttackTypeHandler::EnemyList;
using Framework::Utilities::Logger;
using Framework::Utilities::Utility;

namespace {

// The attacker's node: the lead's model object (the object the actor was initialised with).
const engine::GameObject* ModelOf(const WizardBase& source) {
  if (const engine::GameObject* model = source.WizardGo.get()) return model;
  return source.gameObject();
}

// The candidates near the attacker that are still live, with their model and unit; filtered in
// place, in the candidates' order.
template <class Test>
void Strike(WizardBase& source, const LeadAttackTypeHandler::Skill* skill, float reach, Test&& test, EnemyList& hit) {
  // Cleared before the attacker check, so a source without a model yields an empty list instead of
  // the previous call's enemies.
  hit.clear();
  const engine::GameObject* attacker = ModelOf(source);
  if (!attacker) return;
  StrikeTargets::EnemiesNear(attacker->transform()->position(), reach, hit);
  // Write index of the compaction. It never passes i, so writing to hit[kept] cannot overwrite a
  // candidate still to be read: with five candidates where 0, 2 and 3 pass, they move to slots 0,
  // 1 and 2 and the resize cuts the rest.
  size_t kept = 0;
  for (size_t i = 0; i < hit.size(); ++i) {
    Enemy::EnemyBaseController* enemy = hit[i];
    // Liveness is read before this strike's damage, so an enemy killed by this very hit still
    // stays in the returned list.
    if (!enemy || !enemy->WizardStateEntity || !enemy->WizardStateEntity->IsLive) continue;
    const engine::GameObject* model = enemy->WizardGo.get();
    if (!model || !test(*attacker, *model)) continue;
    hit[kept++] = enemy;
    // An enemy without an Entity is reported as hit but takes no damage, since there is no unit to
    // roll against. A null skill turns the whole pass into pure selection.
    if (skill && enemy->Entity) LeadAttackTypeHandler::AttackSuccess(source, *enemy->Entity, *skill);
  }
  hit.resize(kept);
}

}  // namespace

// The overloads that return a list wrap the ones that fill a caller's vector. They build a new
// vector on each call, so code that attacks often should hold its own list and use the other form.
EnemyList LeadAttackTypeHandler::RectAttack(WizardBase& attackSource, const Skill& skillEntity, float length,
                                            float width) {
  EnemyList hit;
  RectAttack(attackSource, skillEntity, length, width, hit);
  return hit;
}

EnemyList LeadAttackTypeHandler::GetAroundAttackList(WizardBase& attackSource, const Skill& skillEntity, float radius) {
  EnemyList hit;
  GetAroundAttackList(attackSource, skillEntity, radius, hit);
  return hit;
}

EnemyList LeadAttackTypeHandler::AroundAttack(WizardBase& attackSource, const Skill& skillEntity, float radius) {
  EnemyList hit;
  AroundAttack(attackSource, skillEntity, radius, hit);
  return hit;
}

EnemyList LeadAttackTypeHandler::ScopeAroundAttack(WizardBase& attackSource, const engine::Vector3& targetPosition,
                                                   const Skill& skillEntity, float distance, float radius) {
  EnemyList hit;
  ScopeAroundAttack(attackSource, targetPosition, skillEntity, distance, radius, hit);
  return hit;
}

EnemyList LeadAttackTypeHandler::FanAttack(WizardBase& attackSource, const Skill& skillEntity, float radius,
                                           float angle) {
  EnemyList hit;
  FanAttack(attackSource, skillEntity, radius, angle, hit);
  return hit;
}

// The length doubles as the search radius around the attacker. The width is measured to each side
// of the centre line, so a width of 2 covers a strip 4 units across.
void LeadAttackTypeHandler::RectAttack(WizardBase& attackSource, const Skill& skillEntity, float length, float width,
                                       EnemyList& hit) {
  Strike(
      attackSource, &skillEntity, length,
      [&](const engine::GameObject& attacker, const engine::GameObject& attacked) {
        return RectAttackJudge(attacker, attacked, length, width);
      },
      hit);
}

void LeadAttackTypeHandler::GetAroundAttackList(WizardBase& attackSource, const Skill&, float radius, EnemyList& hit) {
  // Selection only: the caller adds a reaction without a damage roll.
  Strike(
      attackSource, nullptr, radius,
      [&](const engine::GameObject& attacker, const engine::GameObject& attacked) {
        return CircleAttack(attacked, attacker.transform()->position(), radius);
      },
      hit);
}

void LeadAttackTypeHandler::AroundAttack(WizardBase& attackSource, const Skill& skillEntity, float radius,
                                         EnemyList& hit) {
  Strike(
      attackSource, &skillEntity, radius,
      [&](const engine::GameObject& attacker, const engine::GameObject& attacked) {
        return CircleAttack(attacked, attacker.transform()->position(), radius);
      },
      hit);
}

// targetPosition only decides whether the attack takes place: beyond distance the list comes back
// empty, while exactly at distance still counts. The circle itself is centred on the attacker, not
// on that position.
void LeadAttackTypeHandler::ScopeAroundAttack(WizardBase& attackSource, const engine::Vector3& targetPosition,
                                              const Skill& skillEntity, float distance, float radius, EnemyList& hit) {
  const engine::GameObject* attacker = ModelOf(attackSource);
  if (!attacker || engine::math::Distance(attacker->transform()->position(), targetPosition) > distance) {
    hit.clear();
    return;
  }
  AroundAttack(attackSource, skillEntity, radius, hit);
}

void LeadAttackTypeHandler::FanAttack(WizardBase& attackSource, const Skill& skillEntity, float radius, float angle,
                                      EnemyList& hit) {
  // A fan of (about) 180 degrees is the half-disc ahead, whose straight-ahead edge is inclusive.
  const bool halfDisc = std::fabs(angle - 180.0f) < 0.1f;
  Strike(
      attackSource, &skillEntity, radius,
      [&](const engine::GameObject& attacker, const engine::GameObject& attacked) {
        return halfDisc ? Utility::YesInFan180(attacker.transform(), radius, attacked.transform())
                        : Utility::YesInFan(attacker.transform(), angle, radius, attacked.transform());
      },
      hit);
}

// Measures the full 3D distance, height included, and counts an enemy exactly on the rim as hit.
bool LeadAttackTypeHandler::CircleAttack(const engine::GameObject& attacked, const engine::Vector3& skillPosition,
                                         float radius) {
  return engine::math::Distance(attacked.transform()->position(), skillPosition) <= radius;
}

// Projects the offset to the enemy onto the attacker's forward and right axes. Facing +z from the
// origin with limits 5 and 1, an enemy at (0.5, 0, 3) gives 3 ahead and 0.5 aside and is hit; one
// at (1, 0, 3) is 1 aside and is missed.
bool LeadAttackTypeHandler::RectAttackJudge(const engine::GameObject& attacker, const engine::GameObject& attacked,
                                            float forwardDistance, float rightDistance) {
  const engine::Transform* from = attacker.transform();
  const engine::Vector3 v = attacked.transform()->position() - from->position();
  const float ahead = glm::dot(v, engine::math::Normalize(from->forward()));
  // An enemy level with the attacker or behind it has no positive forward part and is rejected;
  // the far edge is inclusive. Written as a negation, the test also rejects NaN.
  if (!(ahead > 0.0f && ahead <= forwardDistance)) return false;
  // Strict: an enemy exactly on the side edge is outside the box.
  return std::fabs(glm::dot(v, engine::math::Normalize(from->right()))) < rightDistance;
}

void LeadAttackTypeHandler::AttackSuccess(WizardBase& attackSource, Unit& enemy, const Skill& skillEntity) {
  // Both the damage and the buff are read from the table row, so a skill without one is logged and
  // has no effect on the enemy.
  if (!skillEntity.mCsvSkill) {
    Logger::Error("技能数据错误==>" + skillEntity.actionSkill);
    return;
  }
  Unit::AttackExecute(attackSource.Entity.get(), &enemy, skillEntity.mCsvSkill);
  AttackBuff(enemy, skillEntity);
}

void LeadAttackTypeHandler::AttackBuff(Unit& enemyEntity, const Skill& wizardSkillEntity) {
  const auto* row = wizardSkillEntity.mCsvSkill;
  // A buffId of zero or less means the skill carries no buff, which is a normal case and is not
  // logged.
  if (!row || row->buffId <= 0) return;
  auto* data = Framework::DataConfig::DataManager::Instance();
  const auto* buffRow = data ? data->GetBuffById(row->buffId) : nullptr;
  if (!buffRow) {
    // A buff that names no row would expire at its first step; it is not laid at all.
    Logger::Error("技能 " + std::to_string(row->skillId) + " 的Buff不存在==>" + std::to_string(row->buffId));
    return;
  }
  // Each application gets its own entity, filled from the row before it is handed over. The key is
  // the buff id, not the skill id, so two skills with the same buff share one entry on the enemy.
  auto buff = std::make_shared<Scripts::Entity::WizardBuffEntity>();
  buff->InitFromCsv(buffRow);
  // A buff already under the key only restarts its timers (AddBuffByEntity drops the new one).
  enemyEntity.AddBuffByEntity(std::to_string(row->buffId), std::move(buff));
}

}  // namespace Game::Scripts::Game::Lead
