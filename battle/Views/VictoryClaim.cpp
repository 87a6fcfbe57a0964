/*
 * Puts the won level on hold in the ledger and registers a settler that makes the claim through
 * the engine's hook.
 */
#include "battle/Views/VictoryClaim.h"

#include <string>

#include "data/DataSource/Ledger.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::UIViews {

void VictoryClaim::AwaitClaim(engine::Engine& engine, std::string_view screen) {
  using Framework::DataSource::Ledger;
  Ledger* ledger = Ledger::Current();
  if (!ledger) return;
  // The hook is looked up only when settling, so it may be installed after this call.
  ledger->SetSettler(Ledger::kVictoryHold, [&engine](Ledger::SettleReason why) {
    auto& hook = Of(engine);
    if (!hook.claimWithoutScreen) {
      Framework::Utilities::Logger::Error("The victory claim cannot be made without its screen; the level's rewards are lost");
      return;
    }
    // Only ViewCannotOpen also leaves the battle.
    hook.claimWithoutScreen(why == Ledger::SettleReason::ViewCannotOpen);
  });
  ledger->Hold(Ledger::kVictoryHold, std::string(screen));
}

}  // namespace Game::Scripts::Game::UIViews
