#pragma once
// A chest from the tap to the claim, as player actions. The tap starts the chest's cooldown,
// counts the opening, rolls the rewards and keeps the roll in the store, all in one action, so
// the reveal that follows shows a roll the store already holds: a quit or a kill during it loses
// nothing, and the next start credits it. The take credits the roll as rolled, the doubled take
// every reward twice (the currencies straight to their counters, stamina included), each in one
// action with the roll's removal.
#include <cstdint>
#include <utility>
#include <vector>

#include "data/DataConfig/CsvRows.h"

namespace Game::Scripts::Entity {
class MainSundryEntity;
}  // namespace Game::Scripts::Entity

namespace Game::Scripts::Economy {

class ChestClaim {
 public:
  // (item id, count) in reveal order.
  using Entries = std::vector<std::pair<int, int>>;

  // The preference key of the roll waiting to be claimed.
  static constexpr const char* kRollKey = "baoxiangRoll";
  // Chest cooldowns when "Box_GoldenKey" is missing: wooden, silver, golden.
  static constexpr int32_t kDefaultCooldowns[3] = {7200000, 14400000, 43200000};

  // The cooldown a tap on chest `index` (0 wooden, 1 silver, 2 golden) starts.
  static int32_t Cooldown(int index);
  // The chest's rewards: its drop groups' rolls in the order the ids were first rolled, then its
  // fixed pairs (a skillList of exactly 2, 4 or 6 entries). A fixed id the roll gave already adds
  // its count to that entry.
  static Entries Roll(const Framework::DataConfig::CsvWizard& row);
  // The tap on chest `index`: cooldown, opening counted, roll kept, chest index noted; one action.
  // False, and nothing changed, without the sundries or for an index outside 0 to 2.
  static bool Open(int index, const Framework::DataConfig::CsvWizard& row);
  // The roll waiting to be claimed.
  static Entries Pending();
  static bool HasPending();
  // Credits the waiting roll and removes it; one action. False when none waits.
  static bool Take();
  // Credits the waiting roll twice, records it for the reward pop-up (rewardList_bx: cultivation
  // and jade as rolled, since the pop-up doubles them as it lists them, every other id doubled),
  // counts the watched video and removes the roll; one action. False when none waits.
  static bool TakeDoubled();
  // At start-up: a roll left unclaimed by a quit or a kill is credited as a plain take.
  static void SettleUnclaimed();

  static Entries ToEntries(const std::vector<int>& pairs);
  static std::vector<int> ToPairs(const Entries& entries);
};

}  // namespace Game::Scripts::Economy
