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

  int32_t currentExp = 0;
  Framework::DataConfig::CsvTiaoXi mCsvTiaoxi;
  std::optional<Framework::DataConfig::CsvTiaoXi> mNextCsvTiaoxi;  // none at the top
  // The icon the qi pop-up shows is the view's business and is not kept here.
  int32_t maxCount = 0;
  bool isNeedTupo = false;
  bool isMaxLevel = false;
};

}  // namespace Game::Scripts::Entity
