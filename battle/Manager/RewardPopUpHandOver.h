#pragma once
// The reward pop-up, a view of a neighbouring library, credits what the coordinator grants outside
// a battle result (the jade of a decomposition). The coordinator hands it the record through this
// hook, which that library installs per engine; without it the grant is logged as lost.
#include <functional>

#include "data/Entity/SkillEarnings.h"
#include "engine/core/Engine.h"

namespace Game::Scripts::Game::Manager {

struct RewardPopUpHandOver {
  // Stores the record for the pop-up, which credits it once.
  using Store = std::function<void(const Entity::SkillEarnings& record)>;
  Store store;
  static RewardPopUpHandOver& Of(engine::Engine& engine) { return engine.GetOrAdd<RewardPopUpHandOver>(); }
};

}  // namespace Game::Scripts::Game::Manager
