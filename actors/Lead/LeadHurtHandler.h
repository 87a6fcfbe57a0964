#pragma once
// The lead's reaction to hits: the damage number and life bar of every hit event on it, the
// low-life warning, the attacker's hit effect, and its death.
#include "actors/Lead/LeadAttackHandler.h"

namespace Game::Scripts::Game::EventArgs {
class HurtEventArgs;
}

namespace Game::Scripts::Game::Lead {

class LeadHurtHandler : public LeadAttackHandler {
 public:
  using LeadAttackHandler::Init;
  void Init() override;
  void DeInit() override;
  void Wizard_Hurt(const EventArgs::HurtEventArgs& hurt);

  // A life at or below a tenth of the top (as single-precision quotient) warns.
  static bool IsLowLife(int hpNow, int hpTop);

 protected:
  void TearDown() override;
  void EnsureHpBar();

 private:
  bool _hurtListening = false;
};

}  // namespace Game::Scripts::Game::Lead
