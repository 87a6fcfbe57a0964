#pragma once
// The prototype's actor: states, the lead's automatic skills, an enemy's chase, the skills' hit
// areas and the strike. A plain object driven once a frame by its owner; only its body is a scene
// object. It shares with the battle only the unit statistics.
#include <memory>
#include <string>
#include <vector>

#include "prototype/Wizard/WizardAnimation.h"

namespace Game::Scripts::Entity {
class WizardSkillEntity;
}

namespace Game::Scripts::Wizard {

class WizardActor : public ::Assets::Game::Scripts::Wizard::WizardAnimation {
 public:
  using ActorList = std::vector<std::shared_ptr<WizardActor>>;

  // The enemy's reach: at this body distance or nearer it stops and strikes.
  static constexpr float kChaseStop = 2.0f;

  const ActorList* targetList = nullptr;  // the owner's live list of the other side
  WizardActor* targetWizardActor = nullptr;
  Entity::WizardSkillEntity* nowWizardSkill = nullptr;

  // Loads the body, binds the unit's callbacks to this actor and stands idle.
  void initWizardActor(std::shared_ptr<Entity::WizardEntity> entity, engine::Vector3 point);
  void updateActor();
  void setTargetList(const ActorList* list);
  bool useSkill();
  std::vector<WizardActor*> getActorInAttackRange(const Entity::WizardSkillEntity* skill);
  void destroyWizardActor();

  void onActionComplete(const Framework::Manager::EventBase& e);
  void onActionBoom(const Framework::Manager::EventBase& e);
  void onCdOverFormSkill(Entity::WizardSkillEntity& skill);
  void onWizardEntityDead();

  bool IsLead() const;
  engine::Transform* Body() const;
  std::string ToString() const override { return "WizardActor"; }

 protected:
  void onActionCompleteDue() override;
  void onActionBoomDue() override;

 private:
  void selectTargetWizardActor();
  // Destroyed and dead actors are nobody's target.
  static bool Targetable(const WizardActor* a) { return a && a->mWizardEntity && a->stateWizard != 5 && a->Body(); }
};

}  // namespace Game::Scripts::Wizard
