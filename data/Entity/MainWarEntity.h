#pragma once
// The dungeon lines, built once from the level rows for a new player and kept with the save.
#include <string>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "data/DataSource/UnitEntity.h"
#include "data/Entity/EctypeWarInfoEntity.h"

namespace Game::Scripts::Entity {

class MainWarEntity : public Framework::DataSource::UnitEntity {
  GAME_PERSISTED_ENTITY(MainWarEntity)

  // Loads at once under `key`.
  explicit MainWarEntity(const std::string& key) { initByLocal(key); }

  void registerByLocal() override;
  std::vector<EctypeWarInfoEntity>& GetEctypeWarInfos() { return m_ectypeWarInfoList; }
  // The level that follows chapter `section`, as the chapter's last main-line row names it (its
  // `towerLv`, when that is a main-line id); a last row that names none is itself the answer.
  // Null for a chapter without main-line rows or a next level without a row.
  static const Framework::DataConfig::CsvTower* GetCsvTowerByEndOfSection(int section);

  std::vector<EctypeWarInfoEntity> m_ectypeWarInfoList;
};

}  // namespace Game::Scripts::Entity
