#pragma once
// The configuration rules the battle relies on: stories a level can select, skills and buffs that
// act, enemies that can reach the lead, and ratio attributes whose late-game totals keep every
// fighter hittable and hurtable.
#include <cstddef>
#include <vector>

#include "data/DataConfig/ConfigProblem.h"
#include "data/DataConfig/ConfigTables.h"
#include "data/DataConfig/RowIndex.h"

namespace Framework::DataConfig {

// The bounds the ratio check holds the late-game lead (best item, enhance and refine step of every
// slot, the top lead row, the top row of every school slot) and every enemy to.
struct RatioBounds {
  // A dodge roll is 1..9999 and must fall below the rate: 10000 would never be hit.
  static constexpr int kMaxDefenSuccess = 5000;
  // Attack increase and ignore-defence count in whole steps: below one step they add nothing.
  static constexpr int kStep = 10000;
  // Two whole steps of ignore-defence turn the target's defence into a bonus.
  static constexpr int kMaxDefenIgnore = 2 * kStep - 1;
  // The flat absorption may take at most this share (percent) of a top-tier enemy's attack part.
  static constexpr int kMaxAbsorbPercent = 50;
  // The smallest reach of an enemy, in hundredths of a unit: the lead's trace ring lies at 0.85.
  static constexpr int kMinEnemyReach = 85;
};

// Appends the battle's problems of `t` (indexed by `ids`) to `out`.
void CheckBattleContent(const ConfigTables& t, const TableIndexes& ids, std::vector<ConfigProblem>& out);

// At load: drops (and logs) the skill rows whose typeSkillProp is shorter than their hit shape
// reads, so no shape reads past its values. Answers the number dropped.
std::size_t DropUnreadableSkills(ConfigTables& t);

}  // namespace Framework::DataConfig
