#pragma once
// The enemy's actor chain above the shared layers: its skills, warnings and hit shapes
// (EnemyAttackHandler), its reaction to damage and death (EnemyHurtHandler) and its per-frame
// decision: approach the lead, keep to the attack range, warn, attack (EnemyBaseController).
#include <vector>

#include "actors/Enemy/EnemyHurtHandler.h"
#include "engine/core/UpdateOrder.h"

namespace Game::Scripts::Game::Enemy {

class EnemyBaseController : public EnemyHurtHandler {
 public:
  static constexpr int kUpdateOrder = engine::UpdateOrder::kEnemies;
  // Closer than this the enemy backs off its cast and chases its trace point again.
  static constexpr float kMinAttackDistance = 0.75f;

  using EnemyHurtHandler::Init;
  void OnStart() override;
  void OnStop() override;
  void DeInit() override;
  void InitData() override;
  void OnSelfDead() override;
  void Scan() override;
  void PlayAnimationByName(const std::string& animationName, float clipLength) override;
  void SetBirthPosition(const engine::Vector3& position) { BirthPosition = position; }
  void OnBirth();
  // The per-frame decision, run by the enemy manager for every spawned enemy.
  void Updater();
  void HandleAIByEnemy();
  void UseSkill();
  void CdOverFormSkill(Scripts::Entity::WizardSkillEntity& skill);
  float GetThisToLeadDistance() const;
  float GetThisToGuardDistance() const;

  void OnDisable() override;

  float MaxAttackDistance = 0;
  float WarningTotalTime = 0;
  float WarningCurrentTime = 0;
  bool IsFindTarget = false;
  bool IsNotAttack() const { return _isNotAttack; }
  engine::GameObject* TraceTargetPoint() const { return _traceTargetPoint.get(); }

 protected:
  void TearDown() override;

 private:
  void Chase();
  void FreeTracePoint();
  engine::Ref<engine::GameObject> _traceTargetPoint;
  bool _isNotAttack = false;
};

}  // namespace Game::Scripts::Game::Enemy
