#pragma once
// The flight of a skill's projectile effect from its caster to a point or a moving target. The
// bullet is a component on the pooled effect object itself; on arrival it runs its own hit, tells
// its owner and gives the effect back to its pool.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace Game::Scripts::Entity {
class WizardEntity;
class WizardSkillEntity;
}  // namespace Game::Scripts::Entity
namespace Game::Scripts::Game::Tags {
class VFXTag;
}

namespace Game::Scripts::Game::Bullet {

class Bullet : public engine::Component {
 public:
  using SkillPtr = std::shared_ptr<Scripts::Entity::WizardSkillEntity>;
  using UnitPtr = std::shared_ptr<Scripts::Entity::WizardEntity>;
  using CompleteAction = std::function<void(const SkillPtr&, Bullet*)>;

  SkillPtr SkillEntity;
  UnitPtr AttackSourceEntity;
  UnitPtr AttackTargetEntity;
  engine::Vector3 targetPosition;
  engine::Ref<engine::GameObject> Target;
  CompleteAction OnComplete;
  float TimeLength = 0;
  bool IsTrack = false;
  // The pooled effect this bullet flies on; the actor that fired it returns it at teardown.
  engine::Ref<Tags::VFXTag> VFX;

  void SetAttackSourceEntity(UnitPtr entity) { AttackSourceEntity = std::move(entity); }
  void SetAttackTargetEntity(UnitPtr entity) { AttackTargetEntity = std::move(entity); }
  void SetStartPosition(const engine::Vector3& position);
  void SetTarget(engine::GameObject* target);
  void SetTargetPosition(const engine::Vector3& position) { targetPosition = position; }
  void SetObject(engine::GameObject* effect);
  void SetTimeLength(float time) { TimeLength = time; }
  void Complete();
  void OnThisComplete();
  std::vector<engine::Vector3> GetPath(float y, int pointCount) const;
  virtual void AttackBoom() {}
  virtual void Updater() {}

 protected:
  float _elapseTime = 0;
  float checkIntervalTime = 0.2f;
};

namespace Enemy {
class EnemySingleTrackBullet : public Bullet {
 public:
  void Run(float time);
};
class EnemySingleLineBullet : public Bullet {
 public:
  void Run(float time);
};
class EnemyScopePointBullet : public Bullet {
 public:
  void Run();
};
class EnemySingleLineAroundBullet : public Bullet {
 public:
  void Run();
};
}  // namespace Enemy

namespace Lead {
class LeadSingleTrackBullet : public Bullet {
 public:
  void Run(float time);
};
class LeadSingleLineBullet : public Bullet {
 public:
  void Run(float time);
};
class LeadSingleLineAroundBullet : public Bullet {
 public:
  bool IsAttackDestroy = true;
  void Run();
};
class LeadScopePointBullet : public Bullet {
 public:
  void Run();
};
}  // namespace Lead

}  // namespace Game::Scripts::Game::Bullet
