/*
 * Keeps one reward record and one set of victory rewards per engine.
 */
#include "economy/RewardHandOver.h"

#include "engine/core/Engine.h"

namespace Game::Scripts::Economy {

RewardHandOver& RewardHandOver::Of(engine::Engine& engine) { return engine.GetOrAdd<RewardHandOver>(); }
RewardHandOver& RewardHandOver::Current() { return Of(*engine::Engine::Current()); }

// Sets the flag before returning, so a second call gets nothing until Store resets it; record_
// itself stays for showing.
std::optional<Entity::SkillEarnings> RewardHandOver::TakeForCredit() {
  if (!record_ || credited_) return std::nullopt;
  credited_ = true;
  return record_;
}

VictoryRewards& VictoryRewards::Of(engine::Engine& engine) { return engine.GetOrAdd<VictoryRewards>(); }

}  // namespace Game::Scripts::Economy
