#pragma once
// The dungeon lines, built once from the level rows for a new player and kept with the save.
#include <string>
#include <vector>

#include "data/DataSource/UnitEntity.h"
#include "data/Entity/EctypeWarInfoEntity.h"

namespace Game::Scripts::Entity {

class MainWarEntity : public Framework::DataSource::UnitEntity {
  GAME_PERSISTED_ENTITY(MainWarEntity)

  // Loads at once under `key`.
  explicit MainWarEntity(const std::string& key) { initByLocal(key); }

  void registerByLocal() override;
  std::vector<EctypeWarInfoEntity>& GetEctypeWarInfos() { return m_ectypeWarInfoList; }

  std::vector<EctypeWarInfoEntity> m_ectypeWarInfoList;
};

}  // namespace Game::Scripts::Entity
