#pragma once
// A won level waits for its claim in the ledger (Ledger::kVictoryHold): what the level's end
// changed (the progress, its counters) lands only together with the claimed rewards. Should the
// result screen not open, or the game quit while it waits, the plain claim is made without it; that
// claim is the result screen's own, in a library above this one, which installs it per engine.
#include <functional>
#include <string_view>

#include "engine/core/Engine.h"

namespace Game::Scripts::Game::UIViews {

struct VictoryClaim {
  // Credits the plain claim of the coordinator's result; `leave` also leaves the battle as the
  // screen's claim does (not at quit).
  std::function<void(bool leave)> claimWithoutScreen;

  static VictoryClaim& Of(engine::Engine& engine) { return engine.GetOrAdd<VictoryClaim>(); }

  // The won level waits for its claim on `screen` from here on (again: no change).
  static void AwaitClaim(engine::Engine& engine, std::string_view screen);
};

}  // namespace Game::Scripts::Game::UIViews
