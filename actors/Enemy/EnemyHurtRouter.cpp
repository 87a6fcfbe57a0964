/*
 * Delivers each blow to the listed enemies whose unit id is the blow's target. Join adds an entry
 * and opens the bus subscription, while Leave only blanks the entry. Compact erases the blanks
 * later and closes the subscription once the list is empty. Leave and OnWizardHurt share the
 * delivery depth and the holes flag, which settle which of them sweeps.
 */
#include "actors/Enemy/EnemyHurtRouter.h"

#include <algorithm>
#include <exception>
#include <string>

#include "actors/Enemy/EnemyHurtHandler.h"
#include "battle/Events.h"
#include "data/Entity/WizardEntity.h"
#include "framework/Manager/EventManager.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::Enemy {

using Framework::Manager::EventManager;
using Framework::Utilities::Logger;
namespace Events = Framework::Events;

void EnemyHurtRouter::Join(EnemyHurtHandler* handler) {
  if (!handler) return;
  // A second entry for the same enemy would hand it every blow twice.
  if (std::any_of(handlers_.begin(), handlers_.end(), [handler](const auto& r) { return r.get() == handler; })) return;
  handlers_.emplace_back(handler);
  Listen(true);
}

void EnemyHurtRouter::Leave(const EnemyHurtHandler* handler) {
  if (!handler) return;
  for (auto& r : handlers_)
    if (r.get() == handler) {
      r = nullptr;
      holes_ = true;
      break;
    }
  // Erasing during a delivery would shift entries under the running index: with A, B, C and the
  // index at 1, removing A moves C to 1 and the loop goes on to 2, skipping C.
  if (delivering_ == 0) Compact();
}

size_t EnemyHurtRouter::ListedCount() const {
  return static_cast<size_t>(std::count_if(handlers_.begin(), handlers_.end(), [](const auto& r) { return r.get(); }));
}

void EnemyHurtRouter::Compact() {
  holes_ = false;
  handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [](const auto& r) { return !r.get(); }),
                  handlers_.end());
  if (handlers_.empty()) Listen(false);
}

void EnemyHurtRouter::Listen(bool on) {
  if (on == listening_) return;
  auto* bus = EventManager::Instance();
  if (!bus) return;
  // Set only once a bus is found, so a call without one leaves the flag alone and a later Join
  // tries again.
  listening_ = on;
  if (on)
    bus->AddListener(Events::Wizard_Hurt, this, &EnemyHurtRouter::OnWizardHurt);
  else
    bus->RemoveListener(Events::Wizard_Hurt, this, &EnemyHurtRouter::OnWizardHurt);
}

void EnemyHurtRouter::OnWizardHurt(const EventArgs::HurtEventArgs& e) {
  ++delivering_;
  // By index: an enemy joining during the blow is asked too, as a listener added mid-delivery is.
  for (size_t i = 0; i < handlers_.size(); ++i) {
    EnemyHurtHandler* handler = handlers_[i].get();
    if (!handler) {
      holes_ = true;
      continue;
    }
    if (!handler->Entity || handler->Entity->WizardEntityId != e.TargetWizardEntityId) continue;
    // Guarded as the bus guards each listener: one enemy's fault does not cost the others the blow.
    try {
      handler->Wizard_Hurt(e);
    } catch (const std::exception& ex) {
      Logger::Error(std::string(ex.what()));
    } catch (...) {
      Logger::Error("listener of \"" + std::string(Events::Wizard_Hurt.Name()) + "\" threw a non-standard exception");
    }
  }
  // A handler may raise another blow from inside its reaction; the inner delivery ends at depth 1
  // and leaves the sweep to the outermost.
  if (--delivering_ == 0 && holes_) Compact();
}

}  // namespace Game::Scripts::Game::Enemy
