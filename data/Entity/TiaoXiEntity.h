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
  // The tracks from breathing rows listed track by track, lowest level first: a track's first
  // row is its starting level and its last row's level its highest.
  void BuildTracks(const std::vector<Framework::DataConfig::CsvTiaoXi>& rows);

  void AddCoolTime(int32_t time) { coolingTime = time; }
  // Once a second: the cooldown -1 while above 0; a negative one becomes 0.
  void OnTimerCut1000();

  std::vector<TiaoXiInfo> tiaoxiList;
  int32_t coolingTime = 0;
};

}  // namespace Game::Scripts::Entity
