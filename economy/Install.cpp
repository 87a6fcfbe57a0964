#include "economy/Install.h"

#include "battle/Manager/RewardPopUpHandOver.h"
#include "battle/Views/VictoryClaimHandOver.h"
#include "economy/RewardHandOver.h"

#include "economy/Views/GongXiHuoDeiView.h"
#include "economy/Views/LiXianShouYiView.h"
#include "economy/Views/MoveEffect.h"
#include "engine/core/Engine.h"
#include "engine/template/Template.h"

namespace Game::Scripts::Economy {

void InstallEconomy(engine::Engine& engine) {
  auto& registry = engine::ComponentRegistry::Of(engine);
  registry.Register<GongXiHuoDeiView>("GongXiHuoDeiView");
  registry.Register<MoveEffect>("MoveEffect");
  registry.Register<LiXianShouYiView>("LiXianShouYiView");
  // The victory screen's doubled claim: the record and the level's rewards for the reward pop-up.
  ::Game::Scripts::Game::UIViews::VictoryClaimHandOver::Of(engine).store =
      [&engine](const Entity::SkillEarnings& record, const std::vector<int>& rewardItems,
                const std::vector<const Framework::DataConfig::CsvItem*>& picked) {
        auto& won = VictoryRewards::Of(engine);
        won.rewardItems = rewardItems;
        won.dropItems.clear();
        for (const auto* item : picked)
          if (item) won.dropItems.push_back(item->Clone());
        RewardHandOver::Of(engine).Store(record);
      };
  // The coordinator's grants outside a result (decomposition): the pop-up credits them.
  ::Game::Scripts::Game::Manager::RewardPopUpHandOver::Of(engine).store = [&engine](const Entity::SkillEarnings& record) {
    RewardHandOver::Of(engine).Store(record);
  };
}

}  // namespace Game::Scripts::Economy
