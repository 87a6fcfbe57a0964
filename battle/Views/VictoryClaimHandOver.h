#pragma once
// The victory screen's doubled claim is credited by the reward pop-up, a view of a neighbouring
// library: the screen hands it the claim's record and the level's rewards through this hook, which
// that library installs per engine. Without it the screen logs the loss of the hand-over.
#include <functional>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "data/Entity/SkillEarnings.h"
#include "engine/core/Engine.h"

namespace Game::Scripts::Game::UIViews {

struct VictoryClaimHandOver {
  // The record for the pop-up, the level row's reward pairs and the goods picked up in the level.
  using Store = std::function<void(const Entity::SkillEarnings& record, const std::vector<int>& rewardItems,
                                   const std::vector<const Framework::DataConfig::CsvItem*>& picked)>;
  Store store;
  static VictoryClaimHandOver& Of(engine::Engine& engine) { return engine.GetOrAdd<VictoryClaimHandOver>(); }
};

}  // namespace Game::Scripts::Game::UIViews
