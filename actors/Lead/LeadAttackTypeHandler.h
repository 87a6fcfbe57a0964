/*
 * Declares a set of static hit tests and the steps that apply a hit, with no instance state. The
 * shape functions combine the two: they select enemies through the geometric predicates and pass
 * each struck unit to the damage step, which in turn lays the buff.
 */
#pragma once
// The lead's hit shapes: which enemies an attack reaches, with the damage roll and the skill's
// buff applied to each. Lengths are world units, angles degrees.
#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class GameObject;
}
namespace Game::Scripts::Entity {
class WizardEntity;
class WizardSkillEntity;
}  // namespace Game::Scripts::Entity
namespace Game::Scripts::Game {
class WizardBase;
}
namespace Game::Scripts::Game::Enemy {
class EnemyBaseController;
}

namespace Game::Scripts::Game::Lead {

// The lists hold plain pointers and own nothing, so an entry is usable just as long as the enemy
// controller behind it exists.
class LeadAttackTypeHandler {
 public:
  using EnemyList = std::vector<Enemy::EnemyBaseController*>;
  using Skill = Scripts::Entity::WizardSkillEntity;
  using Unit = Scripts::Entity::WizardEntity;

  static EnemyList RectAttack(WizardBase& attackSource, const Skill& skillEntity, float length, float width);
  // The exception among the shapes: it picks the same circle as AroundAttack but applies neither
  // damage nor buff, and skillEntity is ignored.
  static EnemyList GetAroundAttackList(WizardBase& attackSource, const Skill& skillEntity, float radius);
  static EnemyList AroundAttack(WizardBase& attackSource, const Skill& skillEntity, float radius);
  static EnemyList ScopeAroundAttack(WizardBase& attackSource, const engine::Vector3& targetPosition,
                                     const Skill& skillEntity, float distance, float radius);
  static EnemyList FanAttack(WizardBase& attackSource, const Skill& skillEntity, float radius, float angle);
  // The same shapes into `hit` (cleared first), whose capacity is kept for the next call.
  static void RectAttack(WizardBase& attackSource, const Skill& skillEntity, float length, float width, EnemyList& hit);
  static void GetAroundAttackList(WizardBase& attackSource, const Skill& skillEntity, float radius, EnemyList& hit);
  static void AroundAttack(WizardBase& attackSource, const Skill& skillEntity, float radius, EnemyList& hit);
  // distance limits how far targetPosition may lie from the attacker; radius is the size of the
  // circle struck around the attacker.
  static void ScopeAroundAttack(WizardBase& attackSource, const engine::Vector3& targetPosition,
                                const Skill& skillEntity, float distance, float radius, EnemyList& hit);
  static void FanAttack(WizardBase& attackSource, const Skill& skillEntity, float radius, float angle, EnemyList& hit);
  static bool CircleAttack(const engine::GameObject& attacked, const engine::Vector3& skillPosition, float radius);
  // rightDistance is the reach to either side, half the width of the box.
  static bool RectAttackJudge(const engine::GameObject& attacker, const engine::GameObject& attacked,
                              float forwardDistance, float rightDistance);
  // Needs a skill with its table row; otherwise it logs an error and leaves the enemy unchanged.
  static void AttackSuccess(WizardBase& attackSource, Unit& enemy, const Skill& skillEntity);
  static void AttackBuff(Unit& enemyEntity, const Skill& wizardSkillEntity);
};

}  // namespace Game::Scripts::Game::Lead
