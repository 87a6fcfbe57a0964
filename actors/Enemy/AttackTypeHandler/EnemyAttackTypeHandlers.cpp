/*
 * Decides whether an enemy's blow lands on the lead and applies it. Attack either tests the shape
 * at once or calls Arm, after which Tick counts frame time up to a single judgement. Both go
 * through TargetInShape, which hands the two models' transforms to the subclass's Contains, and on
 * a hit through AttackSuccess; the self shape skips the test and lays its buff directly. Actors,
 * Skill and the shape's sizes must be filled in before Attack, and a missing actor or model counts
 * as a miss.
 */
#include "actors/Enemy/AttackTypeHandler/EnemyAttackTypeHandlers.h"

#include <cmath>
#include <string>

#include "actors/Wizard/WizardBase.h"
#include "data/DataConfig/DataManager.h"
#include "data/Entity/WizardBuffEntity.h"
#include "data/Entity/WizardEntity.h"
#include "data/Entity/WizardSkillEntity.h"
#include "engine/core/Transform.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utility.h"

namespace Game::Scripts::Game::Enemy::AttackTypeHandler {

using Framework::Utilities::Logger;
using Framework::Utilities::Utility;

namespace {

const engine::Transform* Placement(const engine::Ref<WizardBase>& actor) {
  const WizardBase* a = actor.get();
  const engine::GameObject* model = a ? a->WizardGo.get() : nullptr;
  return model ? model->transform() : nullptr;
}

float Gap(const engine::Transform* a, const engine::Transform* b) {
  return glm::length(b->position() - a->position());
}

// Lays the buff of `skill` on `unit` under the buff id written as decimal text.
void LayBuff(Scripts::Entity::WizardEntity* unit, const Scripts::Entity::WizardSkillEntity& skill) {
  const int buffId = skill.buffId;
  // A buff id of 0 or less means the skill has none, so this is no error.
  if (!unit || buffId <= 0) return;
  auto* data = Framework::DataConfig::DataManager::Instance();
  const auto* row = data ? data->GetBuffById(buffId) : nullptr;
  if (!row) {
    // A buff that names no row would expire at its first step; it is not laid at all.
    Logger::Error("技能 " + std::to_string(skill.skillId) + " 的Buff不存在==>" + std::to_string(buffId));
    return;
  }
  auto buff = std::make_shared<Scripts::Entity::WizardBuffEntity>();
  buff->InitFromCsv(row);
  unit->AddBuffByEntity(std::to_string(buffId), std::move(buff));
}

float FirstValue(const BaseAttackHandler::SkillPtr& skill) {
  return skill && !skill->typeSkillProp.empty() ? Utility::NormalizeDistance(skill->typeSkillProp[0]) : 0.0f;
}

}  // namespace

// ---- BaseAttackHandler ----

void BaseAttackHandler::Arm(float judgeAfter) {
  AttackTotalLength = judgeAfter;
  AttackElapseTime = 0;
  IsRun = true;
}

// With a judge time of 0.15 and frames of 0.06 s, the elapsed time runs 0.06, 0.12, 0.18, so the
// test falls in the third frame.
void BaseAttackHandler::Tick(float deltaTime) {
  if (!IsRun) return;
  AttackElapseTime += deltaTime;
  if (AttackTotalLength > AttackElapseTime) return;
  // Disarmed before the test, so one arming gives one judgement, hit or miss.
  IsRun = false;
  if (TargetInShape()) AttackSuccess();
  Destroy();
}

void BaseAttackHandler::Destroy() {
  for (auto* ref : {&go, &gowhite}) {
    if (auto* o = ref->get()) engine::Destroy(o);
    *ref = {};
  }
}

bool BaseAttackHandler::TargetInShape() const {
  const engine::Transform* s = Placement(AttackSource);
  const engine::Transform* t = Placement(AttackTarget);
  return s && t && Contains(s, t);
}

void BaseAttackHandler::AttackSuccess() {
  WizardBase* source = AttackSource.get();
  WizardBase* target = AttackTarget.get();
  if (!source || !target || !Skill) return;
  // Damage comes before the buff, so a buff laid by this blow cannot affect its own roll.
  Scripts::Entity::WizardEntity::AttackExecute(source->Entity.get(), target->Entity.get(), Skill->mCsvSkill);
  LayBuff(target->Entity.get(), *Skill);
}

// ---- the shapes ----

void SingleAttackHandler::Attack() {
  if (TargetInShape()) AttackSuccess();
}

bool SingleAttackHandler::Contains(const engine::Transform* s, const engine::Transform* t) const {
  return Gap(s, t) <= FirstValue(Skill);
}

void SelfAttackHandler::Attack() {
  WizardBase* source = AttackSource.get();
  if (source && Skill) LayBuff(source->Entity.get(), *Skill);
}

void AroundAttackHandler::Attack(float) { Arm(0.15f); }

bool AroundAttackHandler::Contains(const engine::Transform* s, const engine::Transform* t) const {
  return Utility::YesInCircle(s, _radius, t);
}

void FanAttackHandler::Attack(float) { Arm(0.1f); }

bool FanAttackHandler::Contains(const engine::Transform* s, const engine::Transform* t) const {
  // An angle within 0.1 of 180 takes the half-circle test: 179.95 does, 179.5 does not.
  if (std::fabs(Angle - 180.0f) <= 0.1f) return Utility::YesInFan180(s, Radius, t);
  return Utility::YesInFan(s, Angle, Radius, t);
}

void LinearAttackHandler::Attack(float) { Arm(0.1f); }

// A box ahead of the enemy: its half-width is open (a lead exactly on the side edge is missed),
// its far end closed.
bool LinearAttackHandler::Contains(const engine::Transform* s, const engine::Transform* t) const {
  // With _length 3 and _width 1, a lead 2 ahead and 0.9 to the side is hit, so the box is 2
  // across. A lead exactly abreast of the enemy (ahead = 0) is missed.
  const engine::Vector3 v = t->position() - s->position();
  const float ahead = glm::dot(v, engine::math::Normalize(s->forward()));
  const float side = glm::dot(v, engine::math::Normalize(s->right()));
  return ahead > 0.0f && ahead <= _length && std::fabs(side) < _width;
}

void ScopeAttackHandler::Attack(float) { Arm(0.15f); }

bool ScopeAttackHandler::Contains(const engine::Transform* s, const engine::Transform* t) const {
  // Both must hold at the judgement. With Distance 8 and Radius 2, a lead 7 from the enemy but 3
  // from the recorded point escapes.
  return Gap(s, t) <= Distance && glm::length(t->position() - targetPosition) <= Radius;
}

}  // namespace Game::Scripts::Game::Enemy::AttackTypeHandler
