#pragma once
// The reward pop-up ("GongXiHuodeView") as the paying screens open it, and the reward on its way
// to the player. A payer stores a fresh record in the tips broker (TipsManager::mSkillEarnings)
// and shows the pop-up; the pop-up's close credits the record with the items it listed for the bag,
// in one player action (the fly-in credits a record shown without the pop-up). Either way it is
// credited once: a second showing of the same record only shows it. A payer that has already
// credited the reward itself (in the same action as what marks it paid) hands it over as credited.
// A won level's doubled claim waits in the ledger for the pop-up's close (Ledger::kRewardPopUpHold);
// should the pop-up never open, or the game quit first, the plain claim is credited instead.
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
  // count, ...) and the goods picked up, which the pop-up lists doubled. `waitingGoods` are the
  // picked-up equipment and props still owed to the bag (they are among `picked` once): listed
  // a second time, so the pop-up's close puts two of each into the bag, and owed once even when
  // the pop-up never lists them.
  static void OpenVictory(const SkillEarnings& record, const std::vector<int>& rewardItems,
                          const std::vector<const Framework::DataConfig::CsvItem*>& picked,
                          const std::vector<const Framework::DataConfig::CsvItem*>& waitingGoods = {});

  // The record for showing (the pop-up may write its list sums back into it); null when none.
  static SkillEarnings* Record();
  static bool Credited();
  // The record, when it still waits to be credited; it is marked credited from here on.
  static std::shared_ptr<SkillEarnings> TakeForCredit();
  // The items the pop-up lists for the bag; they go in with the record's credit. A new record
  // starts with none.
  static void SetListedItems(std::vector<Framework::DataConfig::CsvItem> items);
  static const std::vector<Framework::DataConfig::CsvItem>& ListedItems();
  // Credits what is still owed, in one player action: the listed items into the bag (what does not
  // fit is logged by the bag) and the record unless it was credited already.
  static void CreditOwed();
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
