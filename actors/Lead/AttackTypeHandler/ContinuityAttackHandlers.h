#pragma once
// Skill types 8 and 9: a circle that, while it runs, lays the skill's buff on the live enemies in
// it once per interval (no damage roll) and stops after its total time. Type 8 stays around the
// lead as it moves, type 9 around the point it was started on. Radius, interval and total time
// are the skill's three values (hundredths of a unit and of a second).
#include "actors/Lead/AttackTypeHandler/BaseAttackHandler.h"

namespace Game::Scripts::Game::Lead::AttackTypeHandler {

class AroundContinuityAttackHandler : public BaseAttackHandler {
 public:
  void Attack();
  // One frame of a running shape, on the scaled frame time.
  void Tick();

  float Radius = 0;
  float TotalLength = 0;

 protected:
  // The interval clock is not reset when a run ends or starts: a new run's first tick can come early.
  float _elapseIntervalTime = 0;
  float _interval = 0;
  float _elapseTime = 0;
};

class ScopeContinuityAttackHandler : public BaseAttackHandler {
 public:
  void Attack(const engine::Vector3& targetPosition);
  void Tick();

  float Radius = 0;
  float TotalLength = 0;

 protected:
  float _elapseIntervalTime = 0;
  float _interval = 0;
  float _elapseTime = 0;
  engine::Vector3 _targetPosition{0.0f};
};

}  // namespace Game::Scripts::Game::Lead::AttackTypeHandler
