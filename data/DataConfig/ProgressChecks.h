#pragma once
// The configuration rules the quest and feature-unlock code relies on beyond the general checks:
// quest rewards that can be credited, daily quests that count daily quests reaching their target,
// and skill unlock rules that name a skill slot.
#include <vector>

#include "data/DataConfig/ConfigProblem.h"
#include "data/DataConfig/ConfigTables.h"

namespace Framework::DataConfig {

void CheckProgressRules(const ConfigTables& tables, std::vector<ConfigProblem>& out);

}  // namespace Framework::DataConfig
