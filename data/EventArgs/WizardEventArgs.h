#pragma once
// Payloads of the events a battle unit sends itself: every damage, buff damage and heal result,
// and a buff laid on or taken off a unit. They belong with the battle's payloads; they live here
// because the units that send them are part of the player data (the lead's unit is the player
// record's).
#include "data/Define/BattleDefine.h"
#include "framework/Manager/BaseEventArgs.h"

namespace Game::Scripts::Game::EventArgs {

// Filled field by field by the damage roll; its text form is its JSON form.
class HurtEventArgs : public Framework::Manager::BaseEventArgs {
 public:
  HurtEventArgs() = default;

  Define::HurtType HurtType = Define::HurtType::Attack;
  int Number = 0;
  int SourceWizardId = 0;
  int TargetWizardId = 0;
  int SkillId = 0;
  int SourceWizardEntityId = 0;
  int TargetWizardEntityId = 0;

  nlohmann::ordered_json ToJson() const override {
    return {{"HurtType", static_cast<int>(HurtType)}, {"Number", Number},
            {"SourceWizardId", SourceWizardId},       {"TargetWizardId", TargetWizardId},
            {"SkillId", SkillId},                     {"SourceWizardEntityId", SourceWizardEntityId},
            {"TargetWizardEntityId", TargetWizardEntityId}};
  }
};

class WizardAddBuffEventArgs : public Framework::Manager::BaseEventArgs {
 public:
  WizardAddBuffEventArgs(int wizardEntityId, int buffId) : WizardEntityId(wizardEntityId), BuffId(buffId) {}
  const int WizardEntityId;
  const int BuffId;
  nlohmann::ordered_json ToJson() const override { return {{"WizardEntityId", WizardEntityId}, {"BuffId", BuffId}}; }
};

class WizardRemoveBuffEventArgs : public Framework::Manager::BaseEventArgs {
 public:
  WizardRemoveBuffEventArgs(int ownerId, int buffId) : OwnerId(ownerId), BuffId(buffId) {}
  const int OwnerId;
  const int BuffId;
  nlohmann::ordered_json ToJson() const override { return {{"OwnerId", OwnerId}, {"BuffId", BuffId}}; }
};

}  // namespace Game::Scripts::Game::EventArgs
