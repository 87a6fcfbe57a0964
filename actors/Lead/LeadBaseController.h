#pragma once
// The lead's actor chain above the shared layers: its attack slots (LeadAttackHandler), its
// reaction to hits (LeadHurtHandler) and its per-frame control by joystick, rush, automatic battle
// and tapped skills (LeadBaseController).
#include "actors/Wizard/WizardMove.h"

namespace Game::Scripts::Game::Lead {

class LeadAttackHandler : public WizardMove {
 public:
  using WizardMove::Init;
  void Init() override;
  void DeInit() override;
  void InitData() override;
  // The nearest attackable enemy, else the lead's own aim point; null when neither exists.
  virtual engine::GameObject* GetAttackTarget();
  virtual void Scan() {}
  // One frame of the running continuity shapes.
  void AttackUpdate();
  void RemoveAttackType();

  engine::Ref<engine::GameObject> AttackTarget;
};

class LeadHurtHandler : public LeadAttackHandler {
 public:
  using LeadAttackHandler::Init;
  void Init() override;
  void DeInit() override;
};

class LeadBaseController : public LeadHurtHandler {
 public:
  static constexpr int kUpdateOrder = 0;
  using LeadHurtHandler::Init;
  void Init() override;
  void OnStart() override;
  void OnStop() override;
  void DeInit() override;
  void InitData() override;
  // The per-frame step, run by the lead manager once the unit is bound.
  void Updater();
  void Rebirth();
};

}  // namespace Game::Scripts::Game::Lead
