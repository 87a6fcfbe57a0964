#pragma once
// Rolls drop groups (the drop table's rows) into a tally of item id -> count (DropTally, in the
// order the items were first rolled). The battle rolls the
// groups of every killed enemy; the lobby's chests roll theirs the same way. Draws come from the
// engine's one seeded random source, so a seed repeats every roll.
#include <utility>
#include <vector>

#include "battle/Manager/DropTally.h"
#include "framework/Common/SingletonManager.h"

namespace Framework::DataConfig {
class CsvDrop;
}

namespace Game::Scripts::Game::Manager {

class GameDropDataManager final : public Framework::Common::SingletonManager<GameDropDataManager> {
 public:
  // One weight interval of a group: values in [Min, Max) yield the item.
  struct DropModel {
    int dropId = 0;
    int Min = 0;
    int Max = 0;
  };
  // Item id -> interval, in the order the group lists its items (the first match wins).
  using DropModels = std::vector<std::pair<int, DropModel>>;
  using DropResult = std::pair<int, DropModel>;
  // A tally that keeps its entries in the order their ids were first rolled (the chests reveal
  // their rewards in that order).
  using OrderedTally = std::vector<std::pair<int, int>>;

  // Tries per counted roll before it gives up (every candidate already at its cap).
  static constexpr int kTriesPerRoll = 11;
  // No single tally holds more of one item than this.
  static constexpr int kMaxPerItem = 2;

  // Rolls every group of `dropIds` in order into `dropList` (which may already hold entries);
  // answers the number of rolls that were not empty. A missing group is logged and skipped; a
  // group whose roll range (count - prob0) is empty yields nothing.
  int Calculate(DropTally& dropList, const std::vector<int>& dropIds);
  // The same rolls, the same draws, into a plain list of (item id, count) pairs (the chests).
  int Calculate(OrderedTally& dropList, const std::vector<int>& dropIds);
  // Rebuilds the intervals for one group from its (item id, weight) pairs.
  void CalculateDropProbabilityInterval(const std::vector<int>& probArgs, const Framework::DataConfig::CsvDrop& csvDrop);
  // The first interval holding `val`; item id 0 when none does.
  static DropResult GetRandomValue(const DropModels& dropModels, int val);
  // Adds the rolled item unless the tally holds it kMaxPerItem times already; item 0 (nothing)
  // is accepted without adding.
  static bool GetValue(DropTally& dropList, const DropResult& result);
  static bool GetValue(OrderedTally& dropList, const DropResult& result);
  // Rolls a group with `dropNum` makes: 1 -> 1, 2 -> 8, anything else -> 12.
  static int RollsOf(int dropNum);

  const DropModels& Models() const { return dropModels; }

 private:
  template <class Tally>
  int Roll(Tally& dropList, const std::vector<int>& dropIds);

  DropModels dropModels;
};

}  // namespace Game::Scripts::Game::Manager
