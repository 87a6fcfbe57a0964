#pragma once
// One breathing track: its current and next level rows (kept whole) and its experience.
#include <cstdint>
#include <optional>

#include "data/DataConfig/CsvRows.h"
#include "data/DataSource/Persist.h"

namespace Game::Scripts::Entity {

class TiaoXiInfo {
 public:
  static const Framework::DataSource::Persist<TiaoXiInfo>& Schema();

  // Feeds `num` units of an item, each worth the first value of the item row's privateData;
  // the experience stops at the level's `exp`, which makes a breakthrough due. False, and
  // nothing fed, without that row or value, or for num < 0. The caller pays the items.
  bool UpgradeByItemID(int itemIDLingqi, int num);
  // One rewarded video's experience (the row's adExp), capped likewise.
  void UpgradeByPlay();
  // Moves to the next level when a breakthrough is due: experience 0, the next row current; at
  // the top the track is marked at its maximum with full experience. False when none is due.
  bool TiaoxiTupo();

  int32_t currentExp = 0;
  Framework::DataConfig::CsvTiaoXi mCsvTiaoxi;
  std::optional<Framework::DataConfig::CsvTiaoXi> mNextCsvTiaoxi;  // none at the top
  // The icon the qi pop-up shows is the view's business and is not kept here.
  int32_t maxCount = 0;
  bool isNeedTupo = false;
  bool isMaxLevel = false;
};

}  // namespace Game::Scripts::Entity
