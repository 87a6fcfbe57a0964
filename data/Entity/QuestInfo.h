#pragma once
// The state of one daily quest or achievement: its row (kept whole), claimed, complete, progress.
#include <cstdint>

#include "data/DataConfig/CsvRows.h"
#include "data/DataSource/Persist.h"

namespace Game::Scripts::Entity {

class QuestInfo {
 public:
  QuestInfo() = default;
  explicit QuestInfo(const Framework::DataConfig::CsvQuest& row) : mCsvQuest(row) {}

  static const Framework::DataSource::Persist<QuestInfo>& Schema();

  Framework::DataConfig::CsvQuest mCsvQuest;
  int32_t IsGetAward = 0;
  int32_t CanGetAward = 0;
  int32_t finishNum = 0;
};

}  // namespace Game::Scripts::Entity
