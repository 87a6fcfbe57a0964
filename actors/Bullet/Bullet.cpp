/*
 * Flies projectiles by tween. A subclass's Run calls BeginFlight, which records the effect's pool
 * lease, then starts a path or straight tween whose end calls back into the bullet. While _flying
 * is set, Update re-aims homing flights and calls Updater, where the radius bullets test for
 * contact. Arrival and contact normally meet in CompleteAndEnd: the flight stops, the hit lands,
 * the owner's handler runs and the effect goes back. Abandon, OnEnable and OnDestroy end a flight
 * without completing it. Aim, skill and handler must be set before Run.
 */
#include "actors/Bullet/Bullet.h"

#include <string>

#include "actors/Bullet/StrikeTargets.h"
#include "actors/Enemy/EnemyBaseController.h"
#include "actors/Pools/GameSceneVFXDataManager.h"
#include "actors/Wizard/WizardMove.h"
#include "data/Entity/WizardEntity.h"
#include "data/Entity/WizardSkillEntity.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "framework/Pool/VFXTag.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utility.h"

namespace Game::Scripts::Game::Bullet {

using Framework::Utilities::Logger;
using Framework::Utilities::Utility;
using Manager::GameSceneVFXDataManager;

// ---- set-up ----

void Bullet::SetStartPosition(const engine::Vector3& position) { transform()->SetPosition(position); }

void Bullet::SetTarget(engine::GameObject* target) {
  Target = engine::Ref<engine::GameObject>(target);
  if (target) targetPosition = target->transform()->position();
}

// The early return keeps an object from being parented to itself, which would happen when the
// bullet sits on the very effect passed in.
void Bullet::SetObject(engine::GameObject* effect) {
  if (!effect || effect == gameObject()) return;
  effect->SetParent(gameObject());
  effect->transform()->SetPosition(transform()->position());
}

// ---- ends of a flight ----

void Bullet::Complete() {
  AttackBoom();
  // Cleared before the call: a handler that launches again keeps its new handler.
  CompleteAction action = std::move(OnComplete);
  // A moved-from std::function has an unspecified value, so it is emptied by hand; a second
  // Complete then finds no handler.
  OnComplete = nullptr;
  if (action) action(SkillEntity, this);
}

void Bullet::OnThisComplete() {
  auto* tag = gameObject()->GetComponent<Tags::VFXTag>();
  if (!tag) {
    Logger::Error("子弹错误");
    return;
  }
  auto* pools = GameSceneVFXDataManager::Instance();
  const uint64_t lease = pools ? pools->LeaseOf(tag) : 0;
  // The effect went back during the flight (and may be another user's now): not ours to end.
  if (lease != _lease) return;
  tag->OnComplete();
  if (pools) pools->ReturnObject(tag, lease);  // ignored when the marker's completion returned it already
}

void Bullet::EndFlight() {
  _flight.Kill();
  _flying = false;
  DropOwner();
}

// Ending the flight first means the handler finds IsFlying false and the owner's list without this
// bullet. The effect goes back last, because the handler may still read the bullet's position, as
// EnemyAttackHandler::OnComplete does to place the impact.
void Bullet::CompleteAndEnd() {
  EndFlight();
  Complete();
  OnThisComplete();
}

// _owner is cleared directly instead of through DropOwner, so RemoveBullet is not called on an
// owner that is in the middle of its teardown. The handler is dropped uncalled.
void Bullet::Abandon(const WizardRealAttack* owner) {
  if (!owner || !_owner.Is(owner)) return;
  _owner = {};
  _flight.Kill();
  _flying = false;
  OnComplete = nullptr;
  auto* tag = gameObject()->GetComponent<Tags::VFXTag>();
  auto* pools = GameSceneVFXDataManager::Instance();
  if (tag && pools && pools->LeaseOf(tag) == _lease) pools->ReturnObject(tag, _lease);
}

void Bullet::SetOwner(WizardRealAttack* owner) {
  if (_owner.Is(owner)) return;
  DropOwner();
  _owner = engine::Ref<WizardRealAttack>(owner);
  // Listed before its Run: the effect it holds now is the one the owner may give back.
  if (!_flying) TakeEffect();
}

WizardRealAttack* Bullet::Owner() const { return _owner.get(); }

void Bullet::DropOwner() {
  // The reference is cleared before RemoveBullet, so a call back into the bullet finds no owner
  // and cannot loop.
  WizardRealAttack* owner = _owner.get();
  _owner = {};
  if (owner) owner->RemoveBullet(this);
}

// ---- path ----

std::vector<engine::Vector3> Bullet::GetPath(float y, int pointCount) const {
  std::vector<engine::Vector3> points;
  GetPath(y, pointCount, points);
  return points;
}

// `y` is an absolute height for the control point, not an offset. With y = 5, both ends at height
// 1 and 5 points, t runs 0.2, 0.4 and on to 1; at 0.4 the height is 0.36*1 + 0.48*5 + 0.16*1 =
// 2.92, so the arc stays well below 5. With y = 0 the points lie evenly spaced on a straight line.
void Bullet::GetPath(float y, int pointCount, std::vector<engine::Vector3>& points) const {
  points.clear();
  if (pointCount <= 0) return;
  points.reserve(static_cast<size_t>(pointCount));
  const engine::Vector3 start = transform()->position();
  const engine::Vector3 end = targetPosition;
  engine::Vector3 control = (start + end) * 0.5f;
  if (y != 0.0f) control.y = y;
  for (int i = 1; i <= pointCount; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(pointCount);
    points.push_back(Utility::GetBezierPoint(t, start, control, end));
  }
}

// ---- flights ----

void Bullet::TakeEffect() {
  auto* tag = gameObject()->GetComponent<Tags::VFXTag>();
  VFX = engine::Ref<Tags::VFXTag>(tag);
  auto* pools = GameSceneVFXDataManager::Instance();
  _lease = tag && pools ? pools->LeaseOf(tag) : 0;
}

void Bullet::BeginFlight() {
  // A new launch replaces a flight still running on this object.
  _flight.Kill();
  TakeEffect();
  _elapseTime = 0;
  _flying = true;
}

void Bullet::FaceTarget() {
  engine::Transform* t = transform();
  t->LookAt(targetPosition, t->up());
}

// Used at launch and again on a re-aim. It starts from the current position with what is left of
// TimeLength, so homing does not lengthen the flight: 1 s re-aimed after 0.2 s gets a new tween of
// about 0.8 s.
void Bullet::PathFlight() {
  GetPath(0.0f, kPathPoints, _path);
  PathFlight(_path, true, kPathResolution, true);
}

void Bullet::PathFlight(const std::vector<engine::Vector3>& points, bool catmullRom, int resolution, bool countDown) {
  engine::Ref<Bullet> self(this);
  _flight = engine::tw::PathThrough(transform(), points, TimeLength,
                             catmullRom ? engine::PathType::CatmullRom : engine::PathType::Linear, resolution);
  if (countDown)
    _flight.OnUpdate([self] {
      if (Bullet* b = self.get()) b->TimeLength -= engine::Time::deltaTime();
    });
  _flight.OnComplete([self] {
    if (Bullet* b = self.get()) b->CompleteAndEnd();
  });
}

// TimeLength is not counted down here and the end point is fixed at launch. The straight bullets
// set IsTrack to false so that Update does not replace this tween with a path.
void Bullet::StraightFlight(std::function<void(Bullet&)> arrive) {
  engine::Ref<Bullet> self(this);
  _flight = engine::tw::Move(transform(), targetPosition, TimeLength).OnComplete([self, arrive = std::move(arrive)] {
    if (Bullet* b = self.get()) arrive(*b);
  });
}

// ---- per frame ----

void Bullet::OnEnable() {
  _elapseTime = 0;
  // Handed out again while an old flight still ran (its effect went back on its own mid-flight):
  // that flight is over and its owner lets go.
  if (_flying) {
    _flight.Kill();
    _flying = false;
    OnComplete = nullptr;
    DropOwner();
  }
}

void Bullet::Update() {
  if (!_flying) return;
  engine::GameObject* target = Target.get();
  // A target that is gone or being destroyed stops the re-aiming; the flight goes on to the last
  // targetPosition.
  if (IsTrack && target && !target->IsDestroying()) {
    _elapseTime += engine::Time::deltaTime();
    if (_elapseTime >= checkIntervalTime) {
      _elapseTime = 0;
      const engine::Vector3 now = target->transform()->position();
      if (now != targetPosition) {
        targetPosition = now;
        // The old tween must go before the new one starts, or both would move the same transform.
        engine::tw::KillTweensOf(transform());
        PathFlight();
      }
    }
  }
  if (_flying) Updater();
}

void Bullet::OnDestroy() {
  _flight.Kill();
  _flying = false;
  DropOwner();
}

namespace {
// Skill values of 600 and 150 give 1.5, the second one in world units. A missing skill or value is
// logged and gives radius 0, and the flight still goes ahead.
float SecondShapeValue(const Bullet::SkillPtr& skill, const char* kind) {
  if (!skill || skill->typeSkillProp.size() < 2) {
    Logger::Error(std::string(kind) + ": 技能缺少第二个参数==>" + (skill ? std::to_string(skill->skillId) : "null"));
    return 0.0f;
  }
  return Utility::NormalizeDistance(skill->typeSkillProp[1]);
}
}  // namespace

// ---- enemy bullets ----

namespace Enemy {

void EnemySingleTrackBullet::Run(float time) {
  BeginFlight();
  FaceTarget();
  TimeLength = time;
  IsTrack = true;
  PathFlight();
}

void EnemySingleLineBullet::Run(float time) {
  BeginFlight();
  FaceTarget();
  TimeLength = time;
  IsTrack = false;
  StraightFlight([](Bullet& b) { static_cast<EnemySingleLineBullet&>(b).CompleteAndEnd(); });
}

// Run takes no time, so TimeLength must be set beforehand. Five points joined by straight pieces
// form the arc.
void EnemyScopePointBullet::Run() {
  BeginFlight();
  PathFlight(GetPath(5.0f, 5), false, 5, false);
}

void EnemySingleLineAroundBullet::Run() {
  BeginFlight();
  _radius = SecondShapeValue(SkillEntity, "EnemySingleLineAroundBullet");
  IsTrack = false;
  FaceTarget();
  // At its end point without having touched the lead: gone, no hit, the owner not told.
  StraightFlight([](Bullet& b) {
    static_cast<EnemySingleLineAroundBullet&>(b).EndFlight();
    b.OnThisComplete();
  });
}

void EnemySingleLineAroundBullet::AttackBoom() {
  Scripts::Entity::WizardEntity::AttackExecute(AttackSourceEntity.get(), AttackTargetEntity.get(),
                                               SkillEntity ? SkillEntity->mCsvSkill : nullptr);
}

// CompleteAndEnd clears _flying, so the next Update returns early and the lead is hit once per
// flight.
void EnemySingleLineAroundBullet::Updater() {
  if (StrikeTargets::LeadWithin(transform()->position(), _radius)) CompleteAndEnd();
}

void EnemyAroundBullet::Run(float time) {
  BeginFlight();
  TimeLength = time;
  PathFlight();
}

void EnemyLineBullet::Run(float time) {
  BeginFlight();
  TimeLength = time;
  PathFlight();
}

void EnemySingleBullet::Run(float time) {
  BeginFlight();
  TimeLength = time;
  IsTrack = false;
  PathFlight();
}

}  // namespace Enemy

// ---- lead bullets ----

namespace Lead {

void LeadSingleTrackBullet::Run(float time) {
  BeginFlight();
  TimeLength = time;
  IsTrack = true;
  PathFlight();
}

void LeadSingleLineBullet::Run(float time) {
  BeginFlight();
  TimeLength = time;
  IsTrack = false;
  StraightFlight([](Bullet& b) { static_cast<LeadSingleLineBullet&>(b).CompleteAndEnd(); });
}

// Unlike the enemy version, reaching the end point completes normally, so the owner's handler is
// called even if nothing was hit.
void LeadSingleLineAroundBullet::Run() {
  BeginFlight();
  _radius = SecondShapeValue(SkillEntity, "LeadSingleLineAroundBullet");
  IsTrack = false;
  StraightFlight([](Bullet& b) { static_cast<LeadSingleLineAroundBullet&>(b).CompleteAndEnd(); });
}

void LeadSingleLineAroundBullet::Updater() {
  const auto* row = SkillEntity ? SkillEntity->mCsvSkill : nullptr;
  bool hit = false;
  for (Game::Enemy::EnemyBaseController* enemy : StrikeTargets::EnemiesNear(transform()->position(), _radius)) {
    // Entries skipped here leave `hit` as it was, so a dead enemy in range does not use up the
    // bullet.
    if (!enemy || !enemy->Entity || !enemy->WizardStateEntity || !enemy->WizardStateEntity->IsLive) continue;
    Scripts::Entity::WizardEntity::AttackExecute(AttackSourceEntity.get(), enemy->Entity.get(), row);
    hit = true;
  }
  // Checked after the loop, so enemies sharing the radius are struck in the same frame: three live
  // ones mean three rolls and one completion.
  if (hit && IsAttackDestroy) CompleteAndEnd();
}

// TimeLength is not set here; the flight uses whatever the launcher left in it.
void LeadScopePointBullet::Run() {
  BeginFlight();
  PathFlight();
}

void LeadAroundBullet::Run() {
  BeginFlight();
  PathFlight();
}

void LeadLineBullet::Run() {
  BeginFlight();
  PathFlight();
}

void LeadSingleBullet::Run(float time) {
  BeginFlight();
  TimeLength = time;
  IsTrack = false;
  PathFlight();
}

}  // namespace Lead

}  // namespace Game::Scripts::Game::Bullet
