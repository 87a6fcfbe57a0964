#pragma once
// Hands each "Wizard_Hurt" to the enemies it is meant for. Every blow names one target, and
// the crowd's enemies listening on the bus one by one would each be asked about every blow of
// the fight; the router listens once for all of them and asks only its own list, in the order
// the enemies joined, as the bus would. The bus hears the router only while an enemy is listed.
#include <cstddef>
#include <vector>

#include "engine/core/Object.h"
#include "framework/Common/SingletonManager.h"

namespace Game::Scripts::Game::EventArgs {
class HurtEventArgs;
}

namespace Game::Scripts::Game::Enemy {

class EnemyHurtHandler;

class EnemyHurtRouter final : public Framework::Common::SingletonManager<EnemyHurtRouter> {
 public:
  // Lists the enemy (once) or takes it off; safe while a blow is being handed out.
  void Join(EnemyHurtHandler* handler);
  void Leave(const EnemyHurtHandler* handler);
  // Enemies listed and alive.
  size_t ListedCount() const;

  void OnWizardHurt(const EventArgs::HurtEventArgs& e);

 private:
  void Compact();
  void Listen(bool on);

  // Joining order; a destroyed enemy's entry reads null and is dropped as the bus drops its
  // listeners. Entries left during a delivery are nulled and swept after it.
  std::vector<engine::Ref<EnemyHurtHandler>> handlers_;
  int delivering_ = 0;
  bool holes_ = false;
  bool listening_ = false;
};

}  // namespace Game::Scripts::Game::Enemy
