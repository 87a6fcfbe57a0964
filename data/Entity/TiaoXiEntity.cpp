/*
 * Raises experience tracks, each along its own chain of configuration rows. Items and
 * UpgradeByPlay both feed Gain, which fills a track up to the current row's need and then flags a
 * breakthrough. TiaoxiTupo answers that flag by moving to the next row with experience at zero, or
 * by marking the maximum when no row follows. The rows are copied into the track, so they are
 * saved with it.
 */
#include "data/Entity/TiaoXiEntity.h"

#include <algorithm>

#include "data/DataConfig/DataManager.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Entity {

const Framework::DataSource::Persist<TiaoXiInfo>& TiaoXiInfo::Schema() {
  using T = TiaoXiInfo;
  static const auto schema = Framework::DataSource::Persist<T>()
      GAME_FIELD(T, currentExp) GAME_FIELD(T, mCsvTiaoxi) GAME_FIELD(T, mNextCsvTiaoxi) GAME_FIELD(T, maxCount)
      GAME_FIELD(T, isNeedTupo) GAME_FIELD(T, isMaxLevel);
  return schema;
}

namespace {

// Experience beyond the row's need is dropped, not carried over: with a need of 100, 90 held and
// 30 gained, the track stops at 100 and is flagged.
void Gain(TiaoXiInfo& track, int64_t exp) {
  const int64_t full = track.mCsvTiaoxi.exp;
  const int64_t now = std::min<int64_t>(static_cast<int64_t>(track.currentExp) + exp, full);
  track.currentExp = static_cast<int32_t>(std::max<int64_t>(now, 0));
  if (track.currentExp >= full) track.isNeedTupo = true;
}

}  // namespace

bool TiaoXiInfo::UpgradeByItemID(int itemIDLingqi, int num) {
  const auto* row = Framework::DataConfig::DataManager::Instance()->GetItemById(itemIDLingqi);
  if (!row || row->privateData.empty() || row->privateData[0] <= 0) {
    Framework::Utilities::Logger::Error("调息丹数据错误，无法调息 itemId=" + std::to_string(itemIDLingqi));
    return false;
  }
  // A negative count would take experience away, so it is refused. A count of 0 passes and reports
  // success.
  if (num < 0) return false;
  Gain(*this, static_cast<int64_t>(num) * row->privateData[0]);
  return true;
}

void TiaoXiInfo::UpgradeByPlay() { Gain(*this, std::max(mCsvTiaoxi.adExp, 0)); }

bool TiaoXiInfo::TiaoxiTupo() {
  if (!isNeedTupo) return false;
  isNeedTupo = false;
  if (mNextCsvTiaoxi) {
    mCsvTiaoxi = *mNextCsvTiaoxi;
    currentExp = 0;
    // Emptied before the lookup, so a chain that ends or names a missing row leaves no next row,
    // and the following breakthrough marks the maximum.
    mNextCsvTiaoxi.reset();
    if (mCsvTiaoxi.nextLv > 0) {
      if (const auto* next = Framework::DataConfig::DataManager::Instance()->GetTiaoXiById(mCsvTiaoxi.nextLv))
        mNextCsvTiaoxi = *next;
    }
  } else {
    isMaxLevel = true;
    currentExp = mCsvTiaoxi.exp;
  }
  return true;
}

const Framework::DataSource::Persist<TiaoXiEntity>& TiaoXiEntity::Schema() {
  using T = TiaoXiEntity;
  static const auto schema = Framework::DataSource::Persist<T>() GAME_FIELD(T, tiaoxiList) GAME_FIELD(T, coolingTime);
  return schema;
}

void TiaoXiEntity::registerByLocal() { BuildTracks(Framework::DataConfig::DataManager::Instance()->tiaoxiList()); }

void TiaoXiEntity::BuildTracks(const std::vector<Framework::DataConfig::CsvTiaoXi>& rows) {
  const auto& dm = *Framework::DataConfig::DataManager::Instance();
  tiaoxiList.clear();
  for (const auto& row : rows) {
    // The first row of a type opens its track and later ones only raise maxCount to their level.
    // Types 1, 1, 2 give two tracks, the second row setting the first track's maxCount. Types must
    // first appear in the order 1, 2, 3, because type - 1 is used as the position.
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

// The cooldown counts calls, one off each time, not milliseconds; a negative value is brought back
// to 0.
void TiaoXiEntity::OnTimerCut1000() {
  if (coolingTime > 0)
    --coolingTime;
  else
    coolingTime = 0;
}

}  // namespace Game::Scripts::Entity
