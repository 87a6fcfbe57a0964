#pragma once
// The breathing tracks, one per idle-income skill slot.
#include <cstdint>
#include <vector>

#include "data/DataSource/UnitEntity.h"
#include "data/Entity/TiaoXiInfo.h"

namespace Game::Scripts::Entity {

class TiaoXiEntity : public Framework::DataSource::UnitEntity {
  GAME_PERSISTED_ENTITY(TiaoXiEntity)

  void registerByLocal() override;

  std::vector<TiaoXiInfo> tiaoxiList;
  int32_t coolingTime = 0;
};

}  // namespace Game::Scripts::Entity
