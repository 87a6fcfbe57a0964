#pragma once
// The flight of a skill's projectile effect from its caster to a point or a moving target. The
// bullet is a component on the pooled effect object itself; on arrival it runs its own hit, tells
// its owner and gives the effect back to its pool.
//
// Set-up, in this order: SkillEntity, SetAttackSourceEntity, SetAttackTargetEntity,
// SetStartPosition, SetTarget or SetTargetPosition, SetObject, optionally TimeLength, then the
// subclass's Run; the firing actor lists it (WizardRealAttack::AddBullet) until the flight ends.
//
// One flight per hand-out of the effect: a flight that ends (arrival, a hit that ends it, the
// owner's teardown) kills its tween, leaves its owner's list and gives back only the effect it
// was launched on, so an effect that has meanwhile gone to another user stays with that user.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace Game::Scripts::Entity {
class WizardEntity;
class WizardSkillEntity;
}  // namespace Game::Scripts::Entity
namespace Game::Scripts::Game {
class WizardRealAttack;
}
namespace Game::Scripts::Game::Tags {
class VFXTag;
}

namespace Game::Scripts::Game::Bullet {

class Bullet : public engine::Component {
 public:
  using SkillPtr = std::shared_ptr<Scripts::Entity::WizardSkillEntity>;
  using UnitPtr = std::shared_ptr<Scripts::Entity::WizardEntity>;
  using CompleteAction = std::function<void(const SkillPtr&, Bullet*)>;

  // Re-aim checks of a homing flight, seconds apart.
  static constexpr float kCheckIntervalTime = 0.2f;
  // Points of a path flight, and the path tween's samples per segment.
  static constexpr int kPathPoints = 20;
  static constexpr int kPathResolution = 10;

  SkillPtr SkillEntity;
  UnitPtr AttackSourceEntity;
  UnitPtr AttackTargetEntity;
  engine::Vector3 targetPosition{0.0f};
  engine::Ref<engine::GameObject> Target;
  // The owner's arrival handler; called at most once per launch.
  CompleteAction OnComplete;
  // Flight time in seconds; a path flight counts it down to the time still to fly.
  float TimeLength = 0;
  bool IsTrack = false;
  // The pooled effect this bullet flies on (the marker on its own object).
  engine::Ref<Tags::VFXTag> VFX;

  void SetAttackSourceEntity(UnitPtr entity) { AttackSourceEntity = std::move(entity); }
  void SetAttackTargetEntity(UnitPtr entity) { AttackTargetEntity = std::move(entity); }
  void SetStartPosition(const engine::Vector3& position);
  // Follows `target` (when tracking) and aims at where it stands now.
  void SetTarget(engine::GameObject* target);
  void SetTargetPosition(const engine::Vector3& position) { targetPosition = position; }
  // Puts the effect under the bullet at the bullet's position; the bullet's own object stays put.
  void SetObject(engine::GameObject* effect);
  void SetTimeLength(float time) { TimeLength = time; }

  // The bullet's own hit, then the owner's handler (once).
  void Complete();
  // Ends the effect and gives it back to its pool, when it is still the one this flight took;
  // "子弹错误" is logged for an object without an effect marker.
  void OnThisComplete();
  // `pointCount` points of the flight from the current position to `targetPosition`: a quadratic
  // Bezier curve whose control point is the chord's middle, raised to height `y` when y is not 0.
  // The start is not in the list; the last point is the end.
  std::vector<engine::Vector3> GetPath(float y, int pointCount) const;
  // The same into `points` (cleared first), whose capacity is kept for the next call.
  void GetPath(float y, int pointCount, std::vector<engine::Vector3>& points) const;

  virtual void AttackBoom() {}
  virtual void Updater() {}

  // A flight is running (launched by Run and not ended yet).
  bool IsFlying() const { return _flying; }
  // The owner's teardown: ends the flight at once without completing it and gives its effect back;
  // nothing happens when `owner` no longer owns this bullet's flight.
  void Abandon(const WizardRealAttack* owner);
  // Recorded by WizardRealAttack::AddBullet: the actor that lists this flight.
  void SetOwner(WizardRealAttack* owner);
  WizardRealAttack* Owner() const;

  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  // Every Run: the flight's effect and its lease are taken, and the flight is marked running.
  void BeginFlight();
  // Faces `targetPosition`, keeping the current up direction.
  void FaceTarget();
  // A path tween through GetPath(0, 20), counting TimeLength down; on arrival Complete, then
  // OnThisComplete.
  void PathFlight();
  // A move tween straight to `targetPosition` over TimeLength; on arrival `arrive`.
  void StraightFlight(std::function<void(Bullet&)> arrive);
  // A path tween through `points` over TimeLength, without countdown; on arrival Complete, then
  // OnThisComplete.
  void PathFlight(const std::vector<engine::Vector3>& points, bool catmullRom, int resolution, bool countDown);
  // Arrival or a hit that ends the flight: the flight's tween is killed and the owner lets go.
  void EndFlight();
  // Complete, OnThisComplete and the end of the flight: a flight that ends on a hit.
  void CompleteAndEnd();

  float _elapseTime = 0;
  float checkIntervalTime = kCheckIntervalTime;

 private:
  void DropOwner();
  void TakeEffect();
  engine::Tween _flight;
  std::vector<engine::Vector3> _path;  // the homing flight's waypoints, kept for their capacity
  bool _flying = false;
  uint64_t _lease = 0;  // the pool's lease of the effect when the flight began
  engine::Ref<WizardRealAttack> _owner;
};

namespace Enemy {
// Homing path flight (enemy skill type 1).
class EnemySingleTrackBullet : public Bullet {
 public:
  void Run(float time);
};
// Straight flight (enemy skill type 2).
class EnemySingleLineBullet : public Bullet {
 public:
  void Run(float time);
};
// Arc through height 5 to the point where the owner's scope judge is armed (enemy skill type 4).
class EnemyScopePointBullet : public Bullet {
 public:
  void Run();
};
// Straight flight that hurts the lead when it passes within its radius (enemy skill type 10); at
// its end point it vanishes without a hit.
class EnemySingleLineAroundBullet : public Bullet {
 public:
  void Run();
  void AttackBoom() override;
  void Updater() override;
  float Radius() const { return _radius; }

 private:
  float _radius = 0;
};
// Path flights that no launcher fires; an effect template may carry them.
class EnemyAroundBullet : public Bullet {
 public:
  void Run(float time);
};
class EnemyLineBullet : public Bullet {
 public:
  void Run(float time);
};
class EnemySingleBullet : public Bullet {
 public:
  void Run(float time);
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
// Straight flight that hurts every live enemy within its radius on every frame; with
// IsAttackDestroy it ends in the frame of its first hit.
class LeadSingleLineAroundBullet : public Bullet {
 public:
  bool IsAttackDestroy = true;
  void Run();
  void Updater() override;
  float Radius() const { return _radius; }

 private:
  float _radius = 0;
};
class LeadScopePointBullet : public Bullet {
 public:
  void Run();
};
class LeadAroundBullet : public Bullet {
 public:
  void Run();
};
class LeadLineBullet : public Bullet {
 public:
  void Run();
};
class LeadSingleBullet : public Bullet {
 public:
  void Run(float time);
};
}  // namespace Lead

}  // namespace Game::Scripts::Game::Bullet
