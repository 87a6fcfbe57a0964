#include "data/Entity/TiaoXiEntity.h"

#include "data/DataConfig/DataManager.h"

namespace Game::Scripts::Entity {

const Framework::DataSource::Persist<TiaoXiInfo>& TiaoXiInfo::Schema() {
  using T = TiaoXiInfo;
  static const auto schema = Framework::DataSource::Persist<T>()
      GAME_FIELD(T, currentExp) GAME_FIELD(T, mCsvTiaoxi) GAME_FIELD(T, mNextCsvTiaoxi) GAME_FIELD(T, maxCount)
      GAME_FIELD(T, isNeedTupo) GAME_FIELD(T, isMaxLevel);
  return schema;
}

const Framework::DataSource::Persist<TiaoXiEntity>& TiaoXiEntity::Schema() {
  using T = TiaoXiEntity;
  static const auto schema = Framework::DataSource::Persist<T>() GAME_FIELD(T, tiaoxiList) GAME_FIELD(T, coolingTime);
  return schema;
}

void TiaoXiEntity::registerByLocal() {
  const auto& dm = *Framework::DataConfig::DataManager::Instance();
  tiaoxiList.clear();
  for (const auto& row : dm.tiaoxiList()) {
    if (static_cast<int>(tiaoxiList.size()) < row.type) {
      TiaoXiInfo track;
      track.mCsvTiaoxi = row;
      if (row.nextLv > 0) {
        if (const auto* next = dm.GetTiaoXiById(row.nextLv)) track.mNextCsvTiaoxi = *next;
      }
      track.maxCount = 1;
      track.currentExp = 0;
      tiaoxiList.push_back(std::move(track));
    } else if (row.type > 0) {
      tiaoxiList[static_cast<size_t>(row.type - 1)].maxCount = row.lv;
    }
  }
}

void TiaoXiEntity::OnTimerCut1000() {
  if (coolingTime > 0)
    --coolingTime;
  else
    coolingTime = 0;
}

}  // namespace Game::Scripts::Entity
