#pragma once
// The enemy's actor chain above the shared layers: its skills, warnings and hit shapes
// (EnemyAttackHandler), its reaction to damage and death (EnemyHurtHandler) and its per-frame
// decision: approach the lead, keep to the attack range, warn, attack (EnemyBaseController).
#include <vector>

#include "actors/Wizard/WizardMove.h"

namespace Game::Scripts::Game::Enemy {

class EnemyAttackHandler : public WizardMove {
 public:
  using WizardMove::Init;
  void Init() override;
  void DeInit() override;
  virtual void Scan() {}
  virtual void UpdateWarningProgress(float /*current*/, float /*total*/) {}
  void SetIDAndNumber(int id, int number, const std::vector<int>& skillList);

  std::vector<int> SkillList;
  int Id = 0;
  int Number = 0;
  engine::Vector3 BirthPosition;
  bool IsShowWarning = false;
};

class EnemyHurtHandler : public EnemyAttackHandler {
 public:
  using EnemyAttackHandler::Init;
  void Init() override;
  void DeInit() override;
  virtual void OnSelfDead() {}
};

class EnemyBaseController : public EnemyHurtHandler {
 public:
  static constexpr int kUpdateOrder = 0;
  using EnemyHurtHandler::Init;
  void OnStart() override;
  void OnStop() override;
  void DeInit() override;
  void InitData() override;
  void SetBirthPosition(const engine::Vector3& position) { BirthPosition = position; }
  void OnBirth();
  // The per-frame decision, run by the enemy manager for every spawned enemy.
  void Updater();

  float MaxAttackDistance = 0;
};

}  // namespace Game::Scripts::Game::Enemy
