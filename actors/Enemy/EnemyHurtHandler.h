#pragma once
// The enemy's reaction to damage and death: its life bar and floating number, the hit effect,
// the white flash and "hit" clip, and the death that reports "OnEnemyDead". The lead's blows
// start the knock-back, pull and blow-up through the markers held here.
#include <string>

#include "actors/Enemy/EnemyAttackHandler.h"

namespace Game::Scripts::Game::EventArgs {
class HurtEventArgs;
}
namespace Game::Scripts::Game::Tags {
class EnemyHitTag;
class EnemyHitFlyUpTag;
class EnemyHitBackTag;
class EnemyHitSuckingTag;
class EnemyHitBlowUpAndBackTag;
}  // namespace Game::Scripts::Game::Tags

namespace Game::Scripts::Game::Enemy {

class EnemyHurtHandler : public EnemyAttackHandler {
 public:
  using EnemyAttackHandler::Init;
  void Init() override;
  void DeInit() override;
  virtual void OnSelfDead();

  void Wizard_Hurt(const EventArgs::HurtEventArgs& e);
  void OnLeadDead(const std::string& leadId);
  void OnLeadRebirth();
  // The enemy dies: life 0, skills and buffs dropped, "dead", "OnEnemyDead".
  void OnKillThis(bool isHit);
  // Thrown up and away from `srcPosition`; the enemy halts until it lands.
  void PlayEnemyHitBlowUpAndBack(const engine::Vector3& srcPosition);
  void ReturnToNormal();
  bool IsDeadReported() const { return _deadReported; }

  engine::Ref<Tags::EnemyHitTag> EnemyHitTag;
  engine::Ref<Tags::EnemyHitFlyUpTag> EnemyHitFlyUpTag;
  engine::Ref<Tags::EnemyHitBackTag> EnemyHitBackTag;
  engine::Ref<Tags::EnemyHitSuckingTag> EnemyHitSuckingTag;
  engine::Ref<Tags::EnemyHitBlowUpAndBackTag> EnemyHitBlowUpAndBackTag;

 protected:
  void TearDown() override;

 private:
  void Subscribe(bool on);
  void ReportLife();
  bool _listening = false;
  bool _deadReported = false;
};

}  // namespace Game::Scripts::Game::Enemy
