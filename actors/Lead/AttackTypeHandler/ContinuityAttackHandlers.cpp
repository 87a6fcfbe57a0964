/*
 * Runs the timed buff areas. Attack reads the three values and raises IsRun; Tick then passes the
 * shape's clocks to Advance, which calls back for a buff round when the interval is up and Destroy
 * when the total is reached. The two shapes differ in their centre: one reads the source's
 * position at each round, the other keeps its starting point.
 */
#include "actors/Lead/AttackTypeHandler/ContinuityAttackHandlers.h"

#include <functional>

#include "actors/Enemy/EnemyBaseController.h"
#include "data/Entity/WizardEntity.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "framework/Utilities/Utility.h"

namespace Game::Scripts::Game::Lead::AttackTypeHandler {

using Framework::Utilities::Utility;

namespace {

// The buff on every enemy around `centre` that the enemy queries count as alive.
void BuffAround(BaseAttackHandler& shape, const engine::Vector3& centre, float radius) {
  for (Enemy::EnemyBaseController* enemy : StrikeTargets::EnemiesNear(centre, radius)) {
    // Asks IsAliveForQueries rather than the IsLive flag that LiveNear reads, so the two filters
    // need not agree.
    if (!enemy || !enemy->WizardStateEntity || !enemy->WizardStateEntity->IsAliveForQueries()) continue;
    if (!enemy->WizardGo || !enemy->Entity) continue;
    if (engine::math::Distance(enemy->WizardGo->transform()->position(), centre) <= radius)
      shape.AttackBuff(*enemy->Entity);
  }
}

// Steps 1 to 3 of a running shape's frame.
void Advance(float& elapse, float& elapseInterval, float interval, float total, BaseAttackHandler& shape,
             const std::function<void()>& tick) {
  const float dt = engine::Time::deltaTime();
  elapse += dt;
  elapseInterval += dt;
  if (interval <= elapseInterval) {
    // Reset to zero, so the overshoot is dropped: with interval 0.6 and frames of 0.25, rounds
    // fall at 0.75 and 1.5.
    elapseInterval = 0;
    tick();
  }
  // Tested after the round, so one due on the last frame still happens.
  if (elapse >= total) {
    elapse = 0;
    shape.Destroy();
  }
}

}  // namespace

void AroundContinuityAttackHandler::Attack() {
  const std::vector<int>& props = SkillProps();
  Radius = Utility::NormalizeDistance(Prop(props, 0));
  _interval = Utility::NormalizeDistance(Prop(props, 1));
  TotalLength = Utility::NormalizeDistance(Prop(props, 2));
  // Raised last: a missing value throws above and leaves an idle shape idle.
  IsRun = true;
}

void AroundContinuityAttackHandler::Tick() {
  if (!IsRun) return;
  Advance(_elapseTime, _elapseIntervalTime, _interval, TotalLength, *this, [this] {
    engine::Vector3 centre;
    // Without a source model the round is lost, but the clocks run on.
    if (SourcePosition(centre)) BuffAround(*this, centre, Radius);
  });
}

void ScopeContinuityAttackHandler::Attack(const engine::Vector3& targetPosition) {
  _targetPosition = targetPosition;
  const std::vector<int>& props = SkillProps();
  Radius = Utility::NormalizeDistance(Prop(props, 0));
  _interval = Utility::NormalizeDistance(Prop(props, 1));
  TotalLength = Utility::NormalizeDistance(Prop(props, 2));
  IsRun = true;
}

void ScopeContinuityAttackHandler::Tick() {
  if (!IsRun) return;
  Advance(_elapseTime, _elapseIntervalTime, _interval, TotalLength, *this,
          [this] { BuffAround(*this, _targetPosition, Radius); });
}

}  // namespace Game::Scripts::Game::Lead::AttackTypeHandler
