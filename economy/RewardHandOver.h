#pragma once
// The reward on its way to the player: the record a payer stores before it shows the reward
// pop-up (or the fly-in directly), and whether it has been credited yet. The fly-in credits it
// once; a second showing of the same record only shows it. A payer that has already credited the
// reward itself (in the same save as what marks it paid) hands it over as credited.
#include <optional>

#include "data/Entity/SkillEarnings.h"

namespace engine {
class Engine;
}  // namespace engine

namespace Game::Scripts::Economy {

class RewardHandOver {
 public:
  // The current engine's hand-over slot.
  static RewardHandOver& Current();
  static RewardHandOver& Of(engine::Engine& engine);

  void Store(const Entity::SkillEarnings& record) { record_ = record, credited_ = false; }
  void StoreCredited(const Entity::SkillEarnings& record) { record_ = record, credited_ = true; }
  // The record for showing (the pop-up may write its list sums back into it); null when none.
  Entity::SkillEarnings* Record() { return record_ ? &*record_ : nullptr; }
  bool Credited() const { return credited_; }
  // The record, when it still waits to be credited; it is marked credited from here on.
  std::optional<Entity::SkillEarnings> TakeForCredit();

 private:
  std::optional<Entity::SkillEarnings> record_;
  bool credited_ = false;
};

// The rewards of a won level that the reward pop-up lists doubled: the tower row's reward pairs
// (item id, count, ...) and the battle's dropped items. The victory screen fills it before its
// doubled claim.
struct VictoryRewards {
  std::vector<int> rewardItems;
  std::vector<Framework::DataConfig::CsvItem> dropItems;
  static VictoryRewards& Of(engine::Engine& engine);
};

}  // namespace Game::Scripts::Economy
