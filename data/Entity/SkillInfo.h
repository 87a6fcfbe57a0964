#pragma once
// One skill slot of one school: the row ids of its current and next level and its breakthrough.
#include <cstdint>
#include <string>

#include "data/DataConfig/CsvRows.h"
#include "data/DataSource/Persist.h"

namespace Game::Scripts::Entity {

class SkillInfo {
 public:
  // The rows, looked up in the configuration each time (null when absent, or none next).
  const Framework::DataConfig::CsvSkill* mCsvSkill() const;
  const Framework::DataConfig::CsvSkill* mNextCsvSkill() const;

  // One level up: the next row becomes the current one and the row after it the next. When that
  // row stands on a tenth level with a breakthrough wait, and no breakthrough is pending, the
  // wait is armed. At the top nothing changes (logged).
  void UpgradeActiveSkill();

  static const Framework::DataSource::Persist<SkillInfo>& Schema();

  int32_t mSkillID = 0;
  int32_t mSkillIndex = 0;
  int32_t mCsvSkillID = 0;
  int32_t mNextCsvSkillID = 0;
  std::string mSkillIconName;
  uint32_t skillUpgradeTime = 0;
  bool nNeedTupo = false;
};

}  // namespace Game::Scripts::Entity
