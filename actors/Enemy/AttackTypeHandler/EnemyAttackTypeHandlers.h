#pragma once
// How an enemy's blow reaches the lead: one handler per hit shape. The single and self shapes act
// at once; around, fan, line and scope are armed at the attack key frame and judged a moment later
// against where the two fighters stand then. Lengths are world units (the rows' hundredths
// divided by 100), angles degrees.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {
class Transform;
}
namespace Game::Scripts::Entity {
class WizardSkillEntity;
}
namespace Game::Scripts::Game {
class WizardBase;
}

namespace Game::Scripts::Game::Enemy::AttackTypeHandler {

class BaseAttackHandler {
 public:
  using SkillPtr = std::shared_ptr<Scripts::Entity::WizardSkillEntity>;
  virtual ~BaseAttackHandler() = default;

  engine::Ref<engine::GameObject> go;
  engine::Ref<engine::GameObject> gowhite;
  float AttackTotalLength = 0;
  float AttackElapseTime = 0;
  bool IsRun = false;
  engine::Ref<WizardBase> AttackTarget;  // the lead's controller
  engine::Ref<WizardBase> AttackSource;  // this enemy
  SkillPtr Skill;

  virtual void Attack(float /*length*/) {
    AttackTotalLength = 3;
    AttackElapseTime = 0;
  }
  // One frame of an armed judge: at its time the shape is tested once, a hit lands, and the
  // handler disarms.
  void Tick(float deltaTime);
  // Destroys the drawn shape objects, when there are any; an armed judge stays armed.
  void Destroy();
  // Whether the lead, where it stands now, lies in the shape.
  bool TargetInShape() const;
  // The shape test between two placements (the source's facing counts).
  virtual bool Contains(const engine::Transform* /*source*/, const engine::Transform* /*target*/) const { return false; }

 protected:
  // The damage roll of the source on the target with the skill's row, then the row's buff.
  void AttackSuccess();
  void Arm(float judgeAfter);
};

class SingleAttackHandler final : public BaseAttackHandler {
 public:
  // Judged at once: hit within the skill's first value.
  void Attack();
  bool Contains(const engine::Transform* source, const engine::Transform* target) const override;
};

class SelfAttackHandler final : public BaseAttackHandler {
 public:
  // The skill's buff on the enemy itself.
  void Attack();
};

class AroundAttackHandler final : public BaseAttackHandler {
 public:
  float _radius = 0;
  void Attack(float length) override;
  bool Contains(const engine::Transform* source, const engine::Transform* target) const override;
};

class FanAttackHandler final : public BaseAttackHandler {
 public:
  float Radius = 0;
  float Angle = 0;  // degrees
  void Attack(float length) override;
  bool Contains(const engine::Transform* source, const engine::Transform* target) const override;
};

class LinearAttackHandler final : public BaseAttackHandler {
 public:
  float _length = 0;
  float _width = 0;
  void Attack(float length) override;
  bool Contains(const engine::Transform* source, const engine::Transform* target) const override;
};

class ScopeAttackHandler final : public BaseAttackHandler {
 public:
  float Radius = 0;
  float Distance = 0;
  engine::Vector3 targetPosition{0.0f};  // the point recorded at the warning
  void Attack(float length) override;
  bool Contains(const engine::Transform* source, const engine::Transform* target) const override;
};

}  // namespace Game::Scripts::Game::Enemy::AttackTypeHandler
