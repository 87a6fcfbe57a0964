#pragma once
// One dungeon line (a level type from 2 up) with its floors in table order.
#include <cstdint>
#include <vector>

#include "data/Entity/EctypeTowerInfoEntity.h"

namespace Game::Scripts::Entity {

class EctypeWarInfoEntity {
 public:
  void AddCsvTower(const Framework::DataConfig::CsvTower& row);

  static const Framework::DataSource::Persist<EctypeWarInfoEntity>& Schema();

  std::vector<EctypeTowerInfoEntity> mEctypeInfoList;
  int32_t towerType = 0;
  int32_t maxDailyNum = 0;
  int32_t maxCount = 0;
  int32_t towerLv = 0;
};

}  // namespace Game::Scripts::Entity
