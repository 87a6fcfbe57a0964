#include "screens/Views/RewardPopUp.h"

#include "engine/core/Engine.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::UIViews {

using Framework::Manager::TipsManager;

namespace {
void Store(const Entity::SkillEarnings& record, bool credited) {
  if (auto* tips = TipsManager::Instance())
    tips->SetSkillEarnings(std::make_shared<Entity::SkillEarnings>(record), credited);
  else
    Framework::Utilities::Logger::Error("reward pop-up: no tips broker; the reward record is lost");
}
}  // namespace

void RewardPopUp::Open(const Entity::SkillEarnings& record) {
  Store(record, false);
  Framework::Manager::ShowView(Key);
}

void RewardPopUp::OpenCredited(const Entity::SkillEarnings& record) {
  Store(record, true);
  Framework::Manager::ShowView(Key);
}

void RewardPopUp::OpenVictory(const Entity::SkillEarnings& record, const std::vector<int>& rewardItems,
                              const std::vector<const Framework::DataConfig::CsvItem*>& picked) {
  if (engine::Engine* eng = engine::Engine::Current()) {
    auto& won = VictoryRewards::Of(*eng);
    won.rewardItems = rewardItems;
    won.dropItems.clear();
    for (const auto* item : picked)
      if (item) won.dropItems.push_back(item->Clone());
  }
  Open(record);
}

Entity::SkillEarnings* RewardPopUp::Record() {
  auto* tips = TipsManager::Instance();
  return tips ? tips->skillEarnings() : nullptr;
}

bool RewardPopUp::Credited() {
  auto* tips = TipsManager::Instance();
  return tips && tips->skillEarningsCredited();
}

std::shared_ptr<Entity::SkillEarnings> RewardPopUp::TakeForCredit() {
  auto* tips = TipsManager::Instance();
  return tips ? tips->TakeSkillEarningsForCredit() : nullptr;
}

VictoryRewards& VictoryRewards::Of(engine::Engine& engine) { return engine.GetOrAdd<VictoryRewards>(); }

}  // namespace Game::Scripts::Game::UIViews
