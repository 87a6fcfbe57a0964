#pragma once
// One floor of a dungeon line: its level row (kept whole) and what its first clear paid.
#include <cstdint>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "data/DataSource/Persist.h"

namespace Game::Scripts::Entity {

class EctypeTowerInfoEntity {
 public:
  static const Framework::DataSource::Persist<EctypeTowerInfoEntity>& Schema();

  Framework::DataConfig::CsvTower mCsvItem;
  int32_t towerId = 0;
  int32_t awardMagic = 0;
  int32_t awardJade = 0;
  bool isPort = false;
  std::vector<Framework::DataConfig::CsvItem> mCsvItemList;
};

}  // namespace Game::Scripts::Entity
