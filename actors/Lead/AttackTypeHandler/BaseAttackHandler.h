#pragma once
// The lead's typed hit shapes, one per skill type: set up once with the lead as their source, given
// the skill to apply, then started by Attack with the skill's shape values (hundredths of a world
// unit, degrees). Each enemy reached gets the damage roll and the skill's buff; the continuity
// shapes lay only the buff, once per interval, while they run.
#include <memory>
#include <vector>

#include "actors/Bullet/StrikeTargets.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace Game::Scripts::Entity {
class WizardEntity;
class WizardSkillEntity;
}  // namespace Game::Scripts::Entity
namespace Game::Scripts::Game {
class WizardBase;
}

namespace Game::Scripts::Game::Lead::AttackTypeHandler {

class BaseAttackHandler {
 public:
  using SkillPtr = std::shared_ptr<Scripts::Entity::WizardSkillEntity>;
  using Unit = Scripts::Entity::WizardEntity;
  using EnemyList = StrikeTargets::EnemyList;

  engine::Ref<engine::GameObject> go;  // a drawn area for debugging; destroyed by Destroy when set
  bool IsDebug = false;
  bool IsRun = false;  // a continuity shape is running
  engine::Ref<WizardBase> AttackSource;
  // The lead's model object: position and facing of the attacker.
  engine::Ref<engine::GameObject> AttackSourceRotate;
  SkillPtr Skill;

  void SetAttackSource(WizardBase* src);
  void SetSkill(SkillPtr skill) { Skill = std::move(skill); }
  // The damage roll of the source's unit on `enemy` with the skill's row, then the skill's buff.
  void AttackSuccess(Unit& enemy);
  // The skill's buff (when its row names one) laid on the unit, or its timers restarted.
  void AttackBuff(Unit& enemyEntity);
  void Destroy();

 protected:
  // Shape value `index` of the skill; a skill without it is a configuration fault raised to the
  // caller (std::out_of_range).
  int Prop(const std::vector<int>& typeSkillProp, size_t index) const;
  const std::vector<int>& SkillProps() const;
  // The attacker's position; false without a source model.
  bool SourcePosition(engine::Vector3& position) const;
  // Candidates within `distance` of `position` whose state record is live.
  static EnemyList LiveNear(const engine::Vector3& position, float distance);
};

}  // namespace Game::Scripts::Game::Lead::AttackTypeHandler
