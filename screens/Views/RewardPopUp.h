#pragma once
// The reward pop-up ("GongXiHuodeView") as the paying screens open it, and the reward on its way
// to the player. A payer stores a fresh record in the tips broker (TipsManager::mSkillEarnings)
// and shows the pop-up; the pop-up and the currency fly-in read the record, and the fly-in credits
// it once: a second showing of the same record only shows it. A payer that has already credited
// the reward itself (in the same save as what marks it paid) hands it over as credited.
#include <memory>
#include <vector>

#include "battle/Manager/GameModule.h"
#include "data/DataConfig/CsvRows.h"
#include "data/Entity/SkillEarnings.h"
#include "framework/Manager/ViewKey.h"

namespace engine {
class Engine;
}  // namespace engine

namespace Game::Scripts::Game::UIViews {

// Named in full: headers of the fighters declare a Game::Scripts::Game::Entity of their own.
using SkillEarnings = ::Game::Scripts::Entity::SkillEarnings;

class RewardPopUp {
 public:
  // The battle coordinator opens the pop-up too (the jade of a decomposition).
  static constexpr Framework::Manager::ViewKey Key = Manager::GameModule::kRewardPopUpView;

  // Stores the record and shows the pop-up; the fly-in credits the record.
  static void Open(const SkillEarnings& record);
  // Stores a record its payer has credited already and shows the pop-up; nothing is credited again.
  static void OpenCredited(const SkillEarnings& record);
  // The doubled claim of a won level: the record, with the level row's reward pairs (item id,
  // count, ...) and the goods picked up, which the pop-up lists doubled.
  static void OpenVictory(const SkillEarnings& record, const std::vector<int>& rewardItems,
                          const std::vector<const Framework::DataConfig::CsvItem*>& picked);

  // The record for showing (the pop-up may write its list sums back into it); null when none.
  static SkillEarnings* Record();
  static bool Credited();
  // The record, when it still waits to be credited; it is marked credited from here on.
  static std::shared_ptr<SkillEarnings> TakeForCredit();
};

// The rewards of a won level that the reward pop-up lists doubled: the tower row's reward pairs
// (item id, count, ...) and the battle's dropped items, copied when the victory screen's doubled
// claim opens the pop-up.
struct VictoryRewards {
  std::vector<int> rewardItems;
  std::vector<Framework::DataConfig::CsvItem> dropItems;
  static VictoryRewards& Of(engine::Engine& engine);
};

}  // namespace Game::Scripts::Game::UIViews
