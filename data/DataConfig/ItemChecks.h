#pragma once
// The configuration rules the item and development code relies on beyond the general checks:
// step prices that can be paid, one price item per step chain, breathing rows whose feeding item
// gives experience, and equipment that never stacks.
#include <vector>

#include "data/DataConfig/ConfigProblem.h"
#include "data/DataConfig/ConfigTables.h"
#include "data/DataConfig/RowIndex.h"

namespace Framework::DataConfig {

void CheckItemRules(const ConfigTables& tables, const TableIndexes& ids, std::vector<ConfigProblem>& out);

}  // namespace Framework::DataConfig
